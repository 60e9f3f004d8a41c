// The battle tests play on the overworld tests' small field.
#include "tests/overworld/field_fixture.cpp"
