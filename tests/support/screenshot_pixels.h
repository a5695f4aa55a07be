#pragma once
// The pixels of a screenshot PNG, for tests that look at what a window shows.
#include <string>
#include <vector>

namespace posbench::xsession {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Each channel within 8 of the other's.
bool Near(Rgb a, Rgb b);
// "(r, g, b)", for failure messages.
std::string Describe(Rgb c);

class Screenshot {
  public:
    bool Load(const std::string& path);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // (-1, -1, -1) outside the picture.
    Rgb At(int x, int y) const;

  private:
    std::vector<unsigned char> m_pixels;
    int m_width = 0, m_height = 0;
};

}  // namespace posbench::xsession
