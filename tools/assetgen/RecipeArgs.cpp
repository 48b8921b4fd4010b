/*
 * Looks up manifest arguments as text or numbers, with integer built on num.
 */
#include "RecipeArgs.h"

#include <cstdlib>

namespace assetgen {

std::string RecipeArgs::str(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

double RecipeArgs::num(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    // Trailing characters reject the whole value, so "12px" gives the fallback.
    return (end && *end == '\0') ? v : fallback;
}

int RecipeArgs::integer(const std::string& key, int fallback) const {
    double v = num(key, fallback);
    // Rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
    return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
}

}  // namespace assetgen
