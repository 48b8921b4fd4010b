#pragma once
// The key=value arguments of one manifest line.

#include <map>
#include <string>

namespace assetgen {

// Key=value arguments of one manifest line (values may be quoted to hold spaces).
class RecipeArgs {
  public:
    // Sets or replaces one argument.
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    // True when the argument is present.
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // The argument's text, or the fallback when it is absent.
    std::string str(const std::string& key, const std::string& fallback = "") const;
    // The argument as a number, or the fallback when it is absent or not a number.
    double num(const std::string& key, double fallback = 0) const;
    // The argument as an integer, or the fallback.
    int integer(const std::string& key, int fallback = 0) const;
    // Every argument, sorted by key.
    const std::map<std::string, std::string>& all() const { return values_; }

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace assetgen
