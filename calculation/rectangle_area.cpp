// The area of a rectangle.
#include "calculation.hpp"

float rectangle_area(float base, float height)
{
    return base * height;
}
