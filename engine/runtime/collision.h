#pragma once
#include <array>
#include <vector>

#include "engine/runtime/instance.h"

namespace eng {

class Engine;

// An axis-aligned box in room pixels; right and bottom are the far edges
// (a sprite box of pixels 0..15 spans 16 pixels). Boxes that only touch do
// not overlap.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  bool valid() const { return right > left && bottom > top; }
};

// The collision shape of an instance: its box, and the corners of its convex
// polygon when it is not an axis-aligned rectangle (ramps, rotations).
struct Shape {
  Box box;
  bool is_polygon = false;
  std::vector<std::array<double, 2>> points;  // in order around the polygon
};

// Collision queries of rectangles, points, circles and lines against a kind
// and its descendants. Each query gives the first created instance that
// matches. Instances sit in a grid, so a query looks only at its neighbours.
class CollisionWorld {
 public:
  explicit CollisionWorld(Engine& engine);
  ~CollisionWorld();

  // The mask of an instance as if it stood at (x, y). False when it has none.
  bool shape_at(const Instance& inst, double x, double y, Shape& out) const;
  bool shape_of(const Instance& inst, Shape& out) const { return shape_at(inst, inst.x, inst.y, out); }
  // The box of an instance's mask (an empty box at its position when it has none).
  Box bbox(const Instance& inst) const;

  Instance* instance_place(const Instance& self, double x, double y, KindId k) const;
  bool place_meeting(const Instance& self, double x, double y, KindId k) const {
    return instance_place(self, x, y, k) != nullptr;
  }
  bool place_free(const Instance& self, double x, double y, KindId k) const { return !place_meeting(self, x, y, k); }
  // The rectangle spans x1..x2, y1..y2 with its far edges included as pixels
  // (a rectangle from 0 to 0 covers one pixel).
  Instance* collision_rectangle(double x1, double y1, double x2, double y2, KindId k,
                                const Instance* exclude = nullptr) const;
  Instance* collision_point(double x, double y, KindId k, const Instance* exclude = nullptr) const;
  Instance* collision_circle(double cx, double cy, double r, KindId k, const Instance* exclude = nullptr) const;
  Instance* collision_line(double x1, double y1, double x2, double y2, KindId k,
                           const Instance* exclude = nullptr) const;
  // Every instance of the kind that the mask at (x, y) overlaps, in creation order.
  std::vector<Instance*> instance_place_list(const Instance& self, double x, double y, KindId k) const;
  // Every instance of the kind that the rectangle touches, in creation order.
  std::vector<Instance*> collision_rectangle_list(double x1, double y1, double x2, double y2, KindId k,
                                                  const Instance* exclude = nullptr) const;

  // The nearest instance of a kind by the distance between origins, and that distance.
  Instance* instance_nearest(double x, double y, KindId k, const Instance* exclude = nullptr) const;
  // The gap between two instances' boxes (0 when they overlap or touch).
  double distance_between(const Instance& a, const Instance& b) const;
  // The gap from an instance's box to the nearest box of a kind; a large number when there is none.
  double distance_to_object(const Instance& self, KindId k) const;

  // Shape tests, public for the tests of ramps and rotations.
  static bool shapes_overlap(const Shape& a, const Shape& b);
  static bool point_in_shape(const Shape& s, double x, double y);

  // The frame loop marks the grid stale at each pass; the next query brings
  // it up to date, as every query does with the instances written since.
  void mark_stale() { stale_ = true; }
  // Puts an instance in its place in the grid at once (the grid also hears
  // of it by itself at the next query).
  void moved(const Instance& inst);
  // A watched field of its position or shape was written: the next refresh looks at it.
  void changed(const Instance& inst);
  void on_created(Instance& inst);
  void on_removed(Instance& inst);
  void clear();

 private:
  struct Entry;
  template <class Test>
  Instance* first_match(const Box& area, KindId k, const Instance* exclude, Test&& test) const;
  template <class Test>
  void each_candidate(const Box& area, KindId k, const Instance* exclude, Test&& test) const;
  void refresh() const;
  void place_in_grid(Entry& e, const Box& box) const;
  void take_from_grid(Entry& e) const;
  void resize_grid() const;

  Engine& engine_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  mutable bool stale_ = true;
};

}  // namespace eng
