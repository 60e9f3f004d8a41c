/*
 * Answers which instances overlap a mask, rectangle, point, circle or line, using a grid of cells
 * as a first filter for large families. Each instance has an entry from on_created to on_removed;
 * changed queues it, and the next query that goes through each_candidate brings the queued entries
 * up to date in refresh. Candidates then get an exact test on shapes computed afresh. The queries
 * are const but update the grid behind impl_, so they share mutable state. Nearest and distance
 * questions walk all instances of a kind and leave the grid alone.
 */
#include "engine/runtime/collision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"

namespace eng {
namespace {

constexpr double cell_size = 64;
constexpr double grid_margin = 32;     // an instance may move this far in a pass before it is re-indexed
constexpr size_t small_family = 24;    // kinds with this few instances are scanned directly

using Pt = std::array<double, 2>;

// The points go round the box in order, because the polygon tests treat neighbours in the list as
// edges.
std::vector<Pt> corners(const Box& b) {
  return {Pt{b.left, b.top}, Pt{b.right, b.top}, Pt{b.right, b.bottom}, Pt{b.left, b.bottom}};
}

// The result refers to either s or scratch, so both have to outlive its use. Filling scratch lets
// plain boxes take part in polygon tests.
const std::vector<Pt>& polygon_of(const Shape& s, std::vector<Pt>& scratch) {
  if (s.is_polygon) return s.points;
  scratch = corners(s.box);
  return scratch;
}

// Gives the range the points cover along the axis (ax, ay). The axis is not normalised, so lo and
// hi grow with its length.
void project(const std::vector<Pt>& pts, double ax, double ay, double& lo, double& hi) {
  lo = std::numeric_limits<double>::infinity();
  hi = -lo;
  for (const auto& p : pts) {
    const double d = p[0] * ax + p[1] * ay;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// Separating-axis test of two convex point sets; touching counts as apart.
bool sat_overlap(const std::vector<Pt>& a, const std::vector<Pt>& b) {
  constexpr double touch = 1e-9;
  // Normals of both sets are tried, since the separating direction may belong to either one.
  // Finding one is enough to answer false.
  for (const auto* poly : {&a, &b}) {
    const size_t n = poly->size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      const Pt& p = (*poly)[i];
      const Pt& q = (*poly)[(i + 1) % n];
      // The edge turned by 90 degrees: an edge (10, 0) gives the axis (0, 10).
      const double ax = -(q[1] - p[1]), ay = q[0] - p[0];
      // A repeated point makes an edge of no length. Its zero axis would project everything to 0
      // and wrongly report the sets as apart.
      if (ax == 0 && ay == 0) continue;
      double alo, ahi, blo, bhi;
      project(a, ax, ay, alo, ahi);
      project(b, ax, ay, blo, bhi);
      // The tolerance is scaled by the axis length to match the projections; an edge 10 long gives
      // 1e-8.
      const double scale = std::hypot(ax, ay) * touch;
      if (ahi <= blo + scale || bhi <= alo + scale) return false;
      // The second edge would be the same one backwards.
      if (n == 2) break;  // a segment has one axis
    }
  }
  return true;
}

// t is the place of the nearest point along p to q, held to the ends. For p (0, 0), q (10, 0) and
// the point (13, 4), t is 1.3, cut to 1, and the distance is hypot(3, 4) = 5. Equal ends give the
// distance to p.
double segment_distance(const Pt& p, const Pt& q, double x, double y) {
  const double dx = q[0] - p[0], dy = q[1] - p[1];
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((x - p[0]) * dx + (y - p[1]) * dy) / len2 : 0;
  t = clamp(t, 0, 1);
  return std::hypot(x - (p[0] + t * dx), y - (p[1] + t * dy));
}

// Callers may give the two corners in any order; the tests need left <= right and top <= bottom.
Box area_of(double x1, double y1, double x2, double y2) {
  return Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Overlap of a query area with a box; a zero-wide area still finds what it crosses.
bool area_touches(const Box& area, const Box& b) {
  // Comparisons are strict, so shared edges do not count. The tiny addition lets a zero-wide area
  // at x = 10 find a box that starts at 10, while one that ends at 10 is still missed.
  return area.left < b.right && b.left < area.right + (area.right == area.left ? 1e-12 : 0) &&
         area.top < b.bottom && b.top < area.bottom + (area.bottom == area.top ? 1e-12 : 0);
}

}  // namespace

// Cells and the dirty list point straight at entries, so an entry must keep its address; the map
// holds it by unique_ptr for that reason.
struct CollisionWorld::Entry {
  Instance* inst = nullptr;
  // What the mask was computed from, so an instance that did not change is skipped cheaply.
  double x = 0, y = 0, xscale = 0, yscale = 0, angle = 0;
  int sprite = -2, mask = -2;
  bool enabled = false;
  // The mask's box widened by grid_margin when it was last placed, not the current box.
  Box stored;
  bool in_grid = false;
  // The inclusive range of cells the entry was put in; take_from_grid relies on it to find the
  // entry again.
  int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
  // Number of the last query that met this entry, so one lying in several cells is tested once.
  mutable uint64_t stamp = 0;
  bool dirty = false;  // in the list of entries to look at again
  KindId kind = no_kind;
};

struct CollisionWorld::Impl {
  std::unordered_map<const Instance*, std::unique_ptr<Entry>> entries;
  int cols = 0, rows = 0;
  double grid_w = 0, grid_h = 0;
  // Row by row: cell (i, j) is at j * cols + i. The pointers do not own the entries.
  std::vector<std::vector<Entry*>> cells;
  uint64_t stamp = 0;
  std::vector<Entry*> dirty;  // written since the last refresh
};

CollisionWorld::CollisionWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}
CollisionWorld::~CollisionWorld() = default;

// Computes the mask as if the instance stood at (x, y), without moving it. False means that it has
// no shape there: the mask is off, the sprite is unknown or a scale is 0. out is then not filled
// in.
bool CollisionWorld::shape_at(const Instance& inst, double x, double y, Shape& out) const {
  if (!inst.mask_enabled) return false;
  const int sprite = inst.mask_index >= 0 ? inst.mask_index : inst.sprite_index;
  const SpriteInfo* info = engine_.sprites().get(sprite);
  if (!info) return false;
  const double xs = inst.image_xscale, ys = inst.image_yscale;
  if (xs == 0 || ys == 0) return false;
  const double xo = info->xorigin, yo = info->yorigin;
  // Without a polygon or rotation the mask stays an upright box, which spares the polygon tests
  // later.
  if (info->polygon.points.empty() && inst.image_angle == 0) {
    // bbox_right and bbox_bottom name the last pixel inside, hence the + 1. With x 100, origin 8,
    // scale 1 and a box from 0 to 15, the mask runs from 92 to 108.
    double l = x + (info->bbox_left - xo) * xs, r = x + (info->bbox_right + 1 - xo) * xs;
    double t = y + (info->bbox_top - yo) * ys, b = y + (info->bbox_bottom + 1 - yo) * ys;
    // A negative scale mirrors the box and swaps its sides.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    out.box = Box{l, t, r, b};
    out.is_polygon = false;
    // Callers reuse one Shape for many instances, so points from an earlier one must go.
    out.points.clear();
    return true;
  }
  std::vector<Pt> local;
  if (!info->polygon.points.empty()) {
    for (const auto& [px, py] : info->polygon.points) local.push_back(Pt{px, py});
  } else {
    local = corners(Box{double(info->bbox_left), double(info->bbox_top), double(info->bbox_right + 1),
                        double(info->bbox_bottom + 1)});
  }
  const double a = degtorad(inst.image_angle);
  const double c = std::cos(a), s = std::sin(a);
  out.points.clear();
  out.is_polygon = true;
  // Starts inside out, so the first point sets all four sides.
  Box b{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const auto& p : local) {
    const double lx = (p[0] - xo) * xs, ly = (p[1] - yo) * ys;
    // Counter-clockwise on screen, where y grows downward.
    const double wx = x + lx * c + ly * s, wy = y - lx * s + ly * c;
    out.points.push_back(Pt{wx, wy});
    b.left = std::min(b.left, wx);
    b.right = std::max(b.right, wx);
    b.top = std::min(b.top, wy);
    b.bottom = std::max(b.bottom, wy);
  }
  out.box = b;
  return true;
}

// An instance without a shape gives an empty box at its position, so distances to it can still be
// measured.
Box CollisionWorld::bbox(const Instance& inst) const {
  Shape s;
  if (shape_of(inst, s)) return s.box;
  return Box{inst.x, inst.y, inst.x, inst.y};
}

// The cheap box test comes first, and for two plain boxes it is already the whole answer.
bool CollisionWorld::shapes_overlap(const Shape& a, const Shape& b) {
  if (!a.box.overlaps(b.box)) return false;
  if (!a.is_polygon && !b.is_polygon) return true;
  std::vector<Pt> sa, sb;
  return sat_overlap(polygon_of(a, sa), polygon_of(b, sb));
}

bool CollisionWorld::point_in_shape(const Shape& s, double x, double y) {
  // A plain box includes its left and top sides but not its right and bottom ones, so a point on
  // the border of two adjoining boxes belongs to one. Polygons go on to the edge test even when
  // the point lies on the right or bottom side.
  if (!(s.box.left <= x && x < s.box.right && s.box.top <= y && y < s.box.bottom)) {
    if (!s.is_polygon) return false;
    if (x < s.box.left || x > s.box.right || y < s.box.top || y > s.box.bottom) return false;
  }
  if (!s.is_polygon) return true;
  int positive = 0, negative = 0;
  const size_t n = s.points.size();
  for (size_t i = 0; i < n; ++i) {
    const Pt& p = s.points[i];
    const Pt& q = s.points[(i + 1) % n];
    // The sign tells on which side of the edge the point lies. In a convex polygon an inside point
    // never has both signs, whichever way the points run; 0 is on the edge's line and counts for
    // neither.
    const double cross = (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
    if (cross > 0) ++positive;
    if (cross < 0) ++negative;
  }
  return positive == 0 || negative == 0;
}

// ---- the grid

void CollisionWorld::resize_grid() const {
  Impl& m = *impl_;
  m.grid_w = std::max(engine_.room_width, cell_size);
  m.grid_h = std::max(engine_.room_height, cell_size);
  // The extra column takes what lies on the far border: a room 640 wide has 10 + 1 columns, and x
  // = 640 falls in column 10.
  m.cols = static_cast<int>(std::ceil(m.grid_w / cell_size)) + 1;
  m.rows = static_cast<int>(std::ceil(m.grid_h / cell_size)) + 1;
  m.cells.assign(static_cast<size_t>(m.cols) * m.rows, {});
  // The new cells are empty, so no entry may claim to be in them; its old cell range no longer
  // fits either.
  for (auto& [inst, e] : m.entries) e->in_grid = false;
}

// The entry must not be in the grid already, or its old cells would keep pointers that nothing
// removes.
void CollisionWorld::place_in_grid(Entry& e, const Box& box) const {
  Impl& m = *impl_;
  // A box from 100 to 116 is stored as 68 to 148 and so covers columns 1 and 2.
  e.stored = Box{box.left - grid_margin, box.top - grid_margin, box.right + grid_margin, box.bottom + grid_margin};
  // Positions outside the room go to the border cells. Queries clamp in the same way, so they
  // still meet there.
  auto cx = [&](double v) { return std::clamp(static_cast<int>(std::floor(v / cell_size)), 0, m.cols - 1); };
  auto cy = [&](double v) { return std::clamp(static_cast<int>(std::floor(v / cell_size)), 0, m.rows - 1); };
  e.cx0 = cx(e.stored.left);
  e.cx1 = cx(e.stored.right);
  e.cy0 = cy(e.stored.top);
  e.cy1 = cy(e.stored.bottom);
  for (int j = e.cy0; j <= e.cy1; ++j)
    for (int i = e.cx0; i <= e.cx1; ++i) m.cells[static_cast<size_t>(j) * m.cols + i].push_back(&e);
  e.in_grid = true;
}

void CollisionWorld::take_from_grid(Entry& e) const {
  if (!e.in_grid) return;
  Impl& m = *impl_;
  for (int j = e.cy0; j <= e.cy1; ++j)
    for (int i = e.cx0; i <= e.cx1; ++i) {
      auto& cell = m.cells[static_cast<size_t>(j) * m.cols + i];
      auto it = std::find(cell.begin(), cell.end(), &e);
      // Order within a cell does not matter, so the last pointer fills the gap instead of shifting
      // the rest.
      if (it != cell.end()) {
        *it = cell.back();
        cell.pop_back();
      }
    }
  e.in_grid = false;
}

void CollisionWorld::refresh() const {
  Impl& m = *impl_;
  stale_ = false;
  engine_.settle();  // every write so far is in the dirty list
  bool everything = false;
  // Holds on first use, after clear and when the room size has changed; every entry then has to be
  // placed anew.
  if (m.cols == 0 || m.grid_w != std::max(engine_.room_width, cell_size) ||
      m.grid_h != std::max(engine_.room_height, cell_size)) {
    resize_grid();
    everything = true;
  }
  // Only the instances whose position or shape was written can have moved.
  std::vector<Entry*> todo;
  todo.swap(m.dirty);
  // Flags are cleared together with the list, so a later change can queue the entry again.
  for (Entry* e : todo) e->dirty = false;
  if (everything) {
    todo.clear();
    for (auto& [inst, e] : m.entries) todo.push_back(e.get());
  }
  Shape s;
  for (Entry* e : todo) {
    const Instance& i = *e->inst;
    // Values written back unchanged need no work, but an entry outside the grid is always looked
    // at, as it may have gained a shape.
    if (e->in_grid && i.alive && i.x == e->x && i.y == e->y && i.image_xscale == e->xscale &&
        i.image_yscale == e->yscale && i.image_angle == e->angle && i.sprite_index == e->sprite &&
        i.mask_index == e->mask && i.mask_enabled == e->enabled)
      continue;
    e->x = i.x;
    e->y = i.y;
    e->xscale = i.image_xscale;
    e->yscale = i.image_yscale;
    e->angle = i.image_angle;
    e->sprite = i.sprite_index;
    e->mask = i.mask_index;
    e->enabled = i.mask_enabled;
    // Dead or shapeless instances leave the grid and come back only after another change or a full
    // rebuild.
    if (!i.alive || !shape_of(i, s)) {
      take_from_grid(*e);
      continue;
    }
    const Box& b = s.box;
    // While the mask stays inside the widened box, its cells still cover it. A move of 20 from the
    // place of indexing is absorbed by the margin of 32; a move of 40 is not.
    if (e->in_grid && b.left >= e->stored.left && b.right <= e->stored.right && b.top >= e->stored.top &&
        b.bottom <= e->stored.bottom)
      continue;
    take_from_grid(*e);
    place_in_grid(*e, b);
  }
}

// Re-indexes one instance at once instead of leaving it for refresh.
void CollisionWorld::moved(const Instance& inst) {
  auto it = impl_->entries.find(&inst);
  if (it == impl_->entries.end() || stale_) return;
  Shape s;
  take_from_grid(*it->second);
  if (inst.alive && shape_of(inst, s)) place_in_grid(*it->second, s.box);
}

void CollisionWorld::changed(const Instance& inst) {
  auto it = impl_->entries.find(&inst);
  // The flag keeps an entry in the list once, however many writes come between two queries.
  if (it == impl_->entries.end() || it->second->dirty) return;
  it->second->dirty = true;
  impl_->dirty.push_back(it->second.get());
}

void CollisionWorld::on_created(Instance& inst) {
  auto e = std::make_unique<Entry>();
  e->inst = &inst;
  e->kind = inst.kind;
  Entry& ref = *e;
  impl_->entries.emplace(&inst, std::move(e));
  Shape s;
  // Without a usable grid only the entry is made; the rebuild in refresh places it.
  if (!stale_ && impl_->cols > 0 && shape_of(inst, s)) place_in_grid(ref, s.box);
}

void CollisionWorld::on_removed(Instance& inst) {
  auto it = impl_->entries.find(&inst);
  if (it == impl_->entries.end()) return;
  // Cells and the dirty list hold plain pointers to the entry, so it has to leave both before
  // erase frees it.
  take_from_grid(*it->second);
  if (it->second->dirty) {
    auto& d = impl_->dirty;
    d.erase(std::remove(d.begin(), d.end(), it->second.get()), d.end());
  }
  impl_->entries.erase(it);
}

void CollisionWorld::clear() {
  impl_->dirty.clear();
  impl_->entries.clear();
  impl_->cells.clear();
  // No columns forces refresh to rebuild the grid.
  impl_->cols = impl_->rows = 0;
  stale_ = true;
}

// Calls test at most once for each living candidate. The area is only a rough filter, and the
// direct scan ignores it, so test has to do the full check itself. It must not create or remove
// instances, as the lists are being walked.
template <class Test>
void CollisionWorld::each_candidate(const Box& area, KindId k, const Instance* exclude, Test&& test) const {
  // Every write of a position or a shape so far is in the grid, so an
  // entry's stored box holds its mask and a far one is passed over unread.
  engine_.settle();
  if (stale_ || !impl_->dirty.empty()) refresh();
  const auto& family = KindRegistry::get().family(k);
  // Kinds past the end of by_kind_ have no instances there and add nothing.
  size_t total = 0;
  for (KindId f : family)
    if (f < static_cast<KindId>(engine_.by_kind_.size())) total += engine_.by_kind_[f].size();
  if (total <= small_family) {
    for (KindId f : family) {
      if (f >= static_cast<KindId>(engine_.by_kind_.size())) continue;
      for (Instance* i : engine_.by_kind_[f])
        if (i->alive && i != exclude) test(*i);
    }
    return;
  }
  Impl& m = *impl_;
  const uint64_t stamp = ++m.stamp;
  auto cx = [&](double v) { return std::clamp(static_cast<int>(std::floor(v / cell_size)), 0, m.cols - 1); };
  auto cy = [&](double v) { return std::clamp(static_cast<int>(std::floor(v / cell_size)), 0, m.rows - 1); };
  const int x0 = cx(area.left), x1 = cx(area.right), y0 = cy(area.top), y1 = cy(area.bottom);
  for (int j = y0; j <= y1; ++j)
    for (int i = x0; i <= x1; ++i)
      for (Entry* e : m.cells[static_cast<size_t>(j) * m.cols + i]) {
        if (e->stamp == stamp) continue;
        e->stamp = stamp;
        const Box& b = e->stored;
        // The stored box is wider than the mask and touching is let through, so no real overlap is
        // lost here.
        if (area.left > b.right || b.left > area.right || area.top > b.bottom || b.top > area.bottom) continue;
        if (!KindRegistry::get().is_a(e->kind, k)) continue;
        Instance* inst = e->inst;
        if (inst->alive && inst != exclude) test(*inst);
      }
}

// Returns the lowest id among the matches, so the answer does not depend on cell order. The exact
// test runs only for an id that would win: with matches met as 12, 7, 9, the last is not tested.
template <class Test>
Instance* CollisionWorld::first_match(const Box& area, KindId k, const Instance* exclude, Test&& test) const {
  Instance* best = nullptr;
  each_candidate(area, k, exclude, [&](Instance& i) {
    if ((!best || i.id < best->id) && test(i)) best = &i;
  });
  return best;
}

// ---- queries

Instance* CollisionWorld::instance_place(const Instance& self, double x, double y, KindId k) const {
  Shape me;
  if (!shape_at(self, x, y, me)) return nullptr;
  // Shared by all calls of the test, so its point storage is reused.
  Shape other;
  return first_match(me.box, k, &self, [&](Instance& i) { return shape_of(i, other) && shapes_overlap(me, other); });
}

std::vector<Instance*> CollisionWorld::instance_place_list(const Instance& self, double x, double y, KindId k) const {
  std::vector<Instance*> out;
  Shape me;
  if (!shape_at(self, x, y, me)) return out;
  Shape other;
  each_candidate(me.box, k, &self, [&](Instance& i) {
    if (shape_of(i, other) && shapes_overlap(me, other)) out.push_back(&i);
  });
  // Cells yield candidates in no useful order; sorting by id makes the result repeatable.
  std::sort(out.begin(), out.end(), [](Instance* a, Instance* b) { return a->id < b->id; });
  return out;
}

Instance* CollisionWorld::collision_rectangle(double x1, double y1, double x2, double y2, KindId k,
                                              const Instance* exclude) const {
  const Box area = area_of(x1, y1, x2, y2);
  Shape area_shape;
  area_shape.box = area;
  Shape other;
  return first_match(area, k, exclude, [&](Instance& i) {
    if (!shape_of(i, other) || !area_touches(area, other.box)) return false;
    // For a plain box the area check above is exact; only polygons need the axis test.
    if (!other.is_polygon) return true;
    std::vector<Pt> scratch;
    return sat_overlap(corners(area), polygon_of(other, scratch));
  });
}

std::vector<Instance*> CollisionWorld::collision_rectangle_list(double x1, double y1, double x2, double y2, KindId k,
                                                                const Instance* exclude) const {
  const Box area = area_of(x1, y1, x2, y2);
  std::vector<Instance*> out;
  Shape other;
  each_candidate(area, k, exclude, [&](Instance& i) {
    if (!shape_of(i, other) || !area_touches(area, other.box)) return;
    std::vector<Pt> scratch;
    if (other.is_polygon && !sat_overlap(corners(area), polygon_of(other, scratch))) return;
    out.push_back(&i);
  });
  std::sort(out.begin(), out.end(), [](Instance* a, Instance* b) { return a->id < b->id; });
  return out;
}

Instance* CollisionWorld::collision_point(double x, double y, KindId k, const Instance* exclude) const {
  Shape other;
  return first_match(Box{x, y, x, y}, k, exclude,
                     [&](Instance& i) { return shape_of(i, other) && point_in_shape(other, x, y); });
}

Instance* CollisionWorld::collision_circle(double cx, double cy, double r, KindId k, const Instance* exclude) const {
  Shape other;
  return first_match(Box{cx - r, cy - r, cx + r, cy + r}, k, exclude, [&](Instance& i) {
    if (!shape_of(i, other)) return false;
    if (!other.is_polygon) {
      // The point of the box nearest to the centre, which is the centre itself when inside. For a
      // box from 0 to 10 both ways, centre (13, 4) and r 5, it is (10, 4), 3 away, so it hits.
      // Touching at exactly r does not.
      const double nx = clamp(cx, other.box.left, other.box.right), ny = clamp(cy, other.box.top, other.box.bottom);
      return std::hypot(cx - nx, cy - ny) < r;
    }
    // A small circle deep inside a polygon is far from every edge, so the centre is checked first.
    if (point_in_shape(other, cx, cy)) return true;
    const size_t n = other.points.size();
    for (size_t j = 0; j < n; ++j)
      if (segment_distance(other.points[j], other.points[(j + 1) % n], cx, cy) < r) return true;
    return false;
  });
}

Instance* CollisionWorld::collision_line(double x1, double y1, double x2, double y2, KindId k,
                                         const Instance* exclude) const {
  // Equal ends give no direction and so no axis for the segment test.
  if (x1 == x2 && y1 == y2) return collision_point(x1, y1, k, exclude);
  const std::vector<Pt> segment{Pt{x1, y1}, Pt{x2, y2}};
  Shape other;
  return first_match(area_of(x1, y1, x2, y2), k, exclude, [&](Instance& i) {
    if (!shape_of(i, other)) return false;
    std::vector<Pt> scratch;
    // Plain boxes are tested too, since the area around a slanted line also covers boxes the line
    // passes by.
    return sat_overlap(segment, polygon_of(other, scratch));
  });
}

Instance* CollisionWorld::instance_nearest(double x, double y, KindId k, const Instance* exclude) const {
  Instance* best = nullptr;
  double best_d = 0;
  for (Instance* i : engine_.all(k)) {
    if (i == exclude) continue;
    const double d = point_distance(x, y, i->x, i->y);
    // Distance is measured between positions, not masks. On a tie the instance met first stays.
    if (!best || d < best_d) {
      best = i;
      best_d = d;
    }
  }
  return best;
}

double CollisionWorld::distance_between(const Instance& a, const Instance& b) const {
  const Box p = bbox(a), q = bbox(b);
  // The gap along each axis, 0 where the boxes overlap on it. Gaps of 3 and 4 give a distance of
  // 5. Rotated masks count by their bounding box.
  const double dx = std::max({0.0, p.left - q.right, q.left - p.right});
  const double dy = std::max({0.0, p.top - q.bottom, q.top - p.bottom});
  return std::hypot(dx, dy);
}

double CollisionWorld::distance_to_object(const Instance& self, KindId k) const {
  // Also the result when there is no other instance of the kind.
  double best = 1e10;
  for (Instance* i : engine_.all(k))
    if (i != &self) best = std::min(best, distance_between(self, *i));
  return best;
}

}  // namespace eng
