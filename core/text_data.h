#pragma once
// The language tables: each replaces `lang_map` whole with the texts of one
// language, read from text/<language>/ in file order, the first text of a
// key staying.
void LANG_TEXTDATA_EN();
void LANG_TEXTDATA_RU();
