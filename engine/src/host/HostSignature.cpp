/*
 * Parses a JNI method signature into parameter descriptors and a result, and checks argument lists
 * against it. parse() walks the text with readType(), which finds where each descriptor ends, and
 * yields nothing if the form is wrong. accepts() then compares the count and kind of the arguments
 * with the stored parameters; the result type plays no part there.
 */
#include "engine/host/HostSignature.h"

#include <cstring>

namespace engine {
namespace {

// Reads one field descriptor at s[i]; returns its end, or npos for a malformed one.
std::size_t readType(const std::string& s, std::size_t i) {
    // Remembered so that a bare V can be told from "[V", an array of void, which is malformed.
    std::size_t start = i;
    while (i < s.size() && s[i] == '[') ++i;
    if (i >= s.size()) return std::string::npos;
    char c = s[i];
    if (c == 'L') {
        std::size_t end = s.find(';', i);
        // Rejects a class name without its ';' and the empty name "L;".
        if (end == std::string::npos || end == i + 1) return std::string::npos;
        // A class name holds no descriptor punctuation.
        for (std::size_t k = i + 1; k < end; ++k)
            if (s[k] == '(' || s[k] == ')' || s[k] == '[') return std::string::npos;
        return end + 1;
    }
    if (std::strchr("ZBCSIJFD", c) != nullptr) return i + 1;
    if (c == 'V' && i == start) return i + 1;  // only as a result, checked by the caller
    return std::string::npos;
}

// These descriptors all travel as an int; J is left out, so a long parameter is refused by
// accepts().
bool takesInt(const std::string& d) {
    return d.size() == 1 && std::strchr("ZBCSI", d[0]);
}

}  // namespace

std::optional<HostSignature> HostSignature::parse(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return std::nullopt;
    HostSignature sig;
    std::size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        // For "(ILjava/lang/String;)V" the ends are 2 and 20, giving "I" and "Ljava/lang/String;";
        // the result is then read at 21 and ends at 22, the full length.
        std::size_t end = readType(signature, i);
        if (end == std::string::npos) return std::nullopt;
        std::string type = signature.substr(i, end - i);
        // readType() lets a bare V through because it is valid as a result; as a parameter it is
        // not.
        if (type == "V") return std::nullopt;
        sig.parameters_.push_back(type);
        i = end;
    }
    if (i >= signature.size()) return std::nullopt;
    ++i;  // ')'
    std::size_t end = readType(signature, i);
    // The result must use up the text, so "()VI" fails.
    if (end == std::string::npos || end != signature.size()) return std::nullopt;
    sig.result_ = signature.substr(i);
    return sig;
}

bool HostSignature::accepts(const std::vector<HostValue>& args, std::string* reason) const {
    auto fail = [&](const std::string& why) {
        // The reason is optional and is written only on failure; on success the caller's string
        // keeps its old content.
        if (reason) *reason = why;
        return false;
    };
    if (args.size() != parameters_.size())
        return fail("takes " + std::to_string(parameters_.size()) + " arguments, got " +
                    std::to_string(args.size()));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& p = parameters_[i];
        std::string which = "argument " + std::to_string(i + 1);
        if (takesInt(p)) {
            if (!args[i].isInt()) return fail(which + " is a string, " + p + " expected");
        } else if (p == "Ljava/lang/String;") {
            if (!args[i].isString()) return fail(which + " is an int, a string expected");
        } else {
            // Long, float, double, array and other class types parse correctly but end here, so
            // such a method can be described but not called with arguments.
            return fail(which + " has type " + p + ", which the bridge cannot pass");
        }
    }
    return true;
}

}  // namespace engine
