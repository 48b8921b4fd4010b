/*
 * Finds the first point where a replay departs from its recording and words it as a sentence.
 * Scene descriptions are compared recursively, fields before children, with a path of node names
 * growing on the way down; sound calls are compared as plain lists of texts. An empty string means
 * no difference in both cases. soundsSince supplies such a list from the sound log and moves the
 * caller's mark, so successive calls cover successive stretches.
 */
#include "PlayerDivergence.h"

#include "engine/audio/SoundLog.h"

namespace {

using Json = nlohmann::json;

// A node as a step of a path: its class, with its tag when it has one.
std::string nodeName(const Json& node) {
    std::string name = node.contains("class") && node["class"].is_string()
                           ? node["class"].get<std::string>()
                           : "node";
    // A tag of -1 counts as none: a node of class Sprite with tag 7 is named Sprite#7, with tag -1
    // just Sprite.
    if (node.contains("tag") && node["tag"].is_number_integer() && node["tag"].get<long>() != -1)
        name += "#" + std::to_string(node["tag"].get<long>());
    return name;
}

std::string text(const Json& v) {
    return v.is_null() ? "none" : v.dump();
}

// The first difference below two nodes (or the top object) at `path`; "" when equal. Fields
// come before children, in the order the description writes them where it can be told.
std::string compare(const Json& a, const Json& b, const std::string& path) {
    // Equal subtrees stop here, so the walk goes deeper only where something differs.
    if (a == b) return "";
    if (!a.is_object() || !b.is_object())
        return path + " is " + text(a) + ", the recording's " + text(b);
    static const char* const kFirst[] = {"class", "tag"};
    for (const char* key : kFirst) {
        const Json& x = a.contains(key) ? a[key] : Json();
        const Json& y = b.contains(key) ? b[key] : Json();
        if (x != y) return path + ": " + key + " is " + text(x) + ", the recording's " + text(y);
    }
    // Every field but the children and the scene, then those.
    for (const Json* side : {&a, &b})
        for (auto it = side->begin(); it != side->end(); ++it) {
            const std::string& key = it.key();
            if (key == "children" || key == "scene") continue;
            const Json& x = a.contains(key) ? a[key] : Json();
            const Json& y = b.contains(key) ? b[key] : Json();
            if (x != y)
                return path + ": " + key + " is " + text(x) + ", the recording's " + text(y);
        }
    // The path starts again at the scene's own name, so messages from below do not carry the top
    // object's label.
    if (a.contains("scene") || b.contains("scene")) {
        const Json& x = a.contains("scene") ? a["scene"] : Json();
        const Json& y = b.contains("scene") ? b["scene"] : Json();
        if (x.is_null() || y.is_null())
            return std::string("the running scene is ") + (x.is_null() ? "none" : nodeName(x)) +
                   ", the recording's " + (y.is_null() ? "none" : nodeName(y));
        return compare(x, y, nodeName(x));
    }
    const Json& xs = a.contains("children") ? a["children"] : Json::array();
    const Json& ys = b.contains("children") ? b["children"] : Json::array();
    const std::size_t n = std::min(xs.size(), ys.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The path uses the running side's name; a differing class or tag is then reported inside
        // the call.
        const std::string d = compare(xs[i], ys[i], path + " > " + nodeName(xs[i]));
        if (!d.empty()) return d;
    }
    // The shared children all matched, so the first extra one is the difference. With three
    // running children against two recorded, n is 2 and xs[2] is reported as child 3.
    if (xs.size() > n)
        return path + " has the child " + nodeName(xs[n]) + " (child " + std::to_string(n + 1) +
               ") that the recording lacks";
    if (ys.size() > n)
        return path + " lacks the recording's child " + nodeName(ys[n]) + " (child " +
               std::to_string(n + 1) + ")";
    // Reached when the objects are unequal but no single field shows it, such as a key that is
    // null on one side and absent on the other.
    return path + " differs";
}

}  // namespace

std::string PlayerDivergence::firstDifference(const Json& running, const Json& recorded) {
    return compare(running, recorded, "the description");
}

std::string PlayerDivergence::firstSoundDifference(const std::vector<std::string>& running,
                                                   const std::vector<std::string>& recorded) {
    // The shared length is checked first, so a changed call is reported ahead of a missing or
    // extra one at the end.
    const std::size_t n = std::min(running.size(), recorded.size());
    for (std::size_t i = 0; i < n; ++i)
        if (running[i] != recorded[i])
            return "sound call " + std::to_string(i + 1) + " is " + running[i] +
                   ", the recording's " + recorded[i];
    if (running.size() > n)
        return "sound call " + std::to_string(n + 1) + " is " + running[n] +
               ", which the recording lacks";
    if (recorded.size() > n)
        return "the recording's sound call " + std::to_string(n + 1) + ", " + recorded[n] +
               ", is not made";
    return "";
}

std::vector<std::string> PlayerDivergence::soundsSince(std::size_t& mark) {
    std::vector<std::string> out;
    for (const engine::SoundLog::Entry& e : engine::SoundLog::since(mark))
        out.push_back(e.file.empty() ? e.op : e.op + " " + e.file);
    // Moved only after the entries are read; moving it earlier would skip the very calls being
    // collected.
    mark = engine::SoundLog::recordedCount();
    return out;
}
