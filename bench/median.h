/*
 * Finds the median by sorting its own copy of the values.
 */
#pragma once

#include <algorithm>
#include <vector>

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    /* Needs at least one value; 1, 2, 4, 8 give (2 + 4) / 2 = 3. */
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
