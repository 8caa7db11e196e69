/*
 * Does integer arithmetic on points and half-open rectangles, where move, grow and intersect
 * change the rectangle itself and return it for chaining.
 */
#pragma once

#include <algorithm>

namespace pelto {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

// A rectangle of cells; a is the top-left corner, b lies one past the bottom-right corner.
struct Rect {
    Point a;
    Point b;

    Rect() = default;
    Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    Rect(Point pa, Point pb) : a(pa), b(pb) {}
    friend bool operator==(const Rect&, const Rect&) = default;

    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }
    // Corners are not put in order anywhere, so crossed ones count as empty too.
    bool empty() const { return a.x >= b.x || a.y >= b.y; }
    bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

    Rect& move(int dx, int dy) {
        a.x += dx; a.y += dy; b.x += dx; b.y += dy;
        return *this;
    }
    // Both sides move, so grow(1, 1) makes a 4 by 3 rectangle 6 by 5.
    Rect& grow(int dx, int dy) {
        a.x -= dx; a.y -= dy; b.x += dx; b.y += dy;
        return *this;
    }
    // Rectangles that do not meet leave crossed corners: x ranges 0 to 2 and 5 to 8 give a width()
    // of -3, so ask empty() first.
    Rect& intersect(const Rect& r) {
        a.x = std::max(a.x, r.a.x); a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x); b.y = std::min(b.y, r.b.y);
        return *this;
    }
};

}  // namespace pelto
