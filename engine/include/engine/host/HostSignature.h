#pragma once
// A parsed JNI method signature, such as "(Ljava/lang/String;I)V": the type descriptor of each
// parameter and of the result. Both bridges check call arguments against it.

#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostValue.h"

namespace engine {

class HostSignature {
  public:
    // Parses a method signature. Empty for a malformed one (no parentheses, an unknown type
    // letter, an unterminated class name, a void parameter, anything after the result).
    static std::optional<HostSignature> parse(const std::string& signature);

    // The parameter descriptors in order ("I", "Ljava/lang/String;", "[I").
    const std::vector<std::string>& parameters() const { return parameters_; }
    // The result descriptor ("V" for void).
    const std::string& result() const { return result_; }

    // True when the arguments fit the parameters: an int for I, Z, B, C or S, a host string for
    // java/lang/String. On a mismatch, `reason` (when given) says which argument and why.
    bool accepts(const std::vector<HostValue>& args, std::string* reason = nullptr) const;

  private:
    std::vector<std::string> parameters_;
    std::string result_;
};

}  // namespace engine
