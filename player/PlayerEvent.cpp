/*
 * Converts one recorded event to and from JSON. The kOps table ties each op name to the group of
 * fields it carries, and both directions switch on that group, so writer and reader agree on the
 * layout. Reading checks presence and type before it takes a value and reports the first problem
 * as text, without a partly filled event. isInput then separates the events that drive the run
 * from those that check, capture or end it.
 */
#include "PlayerEvent.h"

#include <cctype>

namespace {

// The sets of members an op can carry besides its frame and name. A new set needs a case in both
// toJson and fromJson.
enum class Fields { None, Finger, Fingers, Code, Name, On, Check };

struct Op {
    const char* name;
    Fields fields;
};

// The names are the exact texts stored under "op". An op without a row here is refused by
// fromJson, and toJson writes it without its fields.
const Op kOps[] = {
    {"touchesBegin", Fields::Finger},
    {"touchesMove", Fields::Fingers},
    {"touchesEnd", Fields::Finger},
    {"touchesCancel", Fields::Fingers},
    {"keyDown", Fields::Code},
    {"onPause", Fields::None},
    {"onResume", Fields::None},
    {"nativeCallback", Fields::None},
    {"nativeChangeScene", Fields::None},
    {"nativeSetTouch", Fields::None},
    {"nativecloseApp", Fields::None},
    {"nativecancleCloseApp", Fields::None},
    {"open", Fields::Name},
    {"hitBoxes", Fields::On},
    {"snapshot", Fields::Name},
    {"check", Fields::Check},
    {"end", Fields::None},
};

const Op* findOp(const std::string& name) {
    for (const Op& op : kOps)
        if (name == op.name) return &op;
    return nullptr;
}

// contains comes first because reading a missing key of a const JSON object with [] is undefined;
// it is also false for a value that is not an object.
bool isInt(const nlohmann::json& v, const char* key) {
    return v.contains(key) && v[key].is_number_integer();
}

bool isNumber(const nlohmann::json& v, const char* key) {
    return v.contains(key) && v[key].is_number();
}

bool isString(const nlohmann::json& v, const char* key) {
    return v.contains(key) && v[key].is_string();
}

// A file name a replay may write into its output folder: letters, digits, '-', '_' and '.', not
// starting with a dot, so no recording can make it write elsewhere.
bool isFileName(const std::string& n) {
    if (n.empty() || n[0] == '.') return false;
    // "shot-01.png" passes, "a/b.png" fails at the slash and "../a.png" at its first dot. The cast
    // is needed because isalnum is undefined for negative char values.
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

// With integers set, 3 passes and 3.5 does not; otherwise both do. An empty list passes.
bool readList(const nlohmann::json& v, const char* key, bool integers) {
    if (!v.contains(key) || !v[key].is_array()) return false;
    for (const auto& item : v[key])
        if (integers ? !item.is_number_integer() : !item.is_number()) return false;
    return true;
}

}  // namespace

nlohmann::ordered_json PlayerEvent::toJson() const {
    // The ordered JSON type keeps insertion order, so "f" and "op" lead and the fields follow as
    // written below.
    nlohmann::ordered_json j = {{"f", frame}, {"op", op}};
    const Op* o = findOp(op);
    switch (o ? o->fields : Fields::None) {
        case Fields::Finger:
            j["id"] = id;
            j["x"] = x;
            j["y"] = y;
            break;
        case Fields::Fingers:
            j["ids"] = ids;
            j["xs"] = xs;
            j["ys"] = ys;
            break;
        case Fields::Code:
            j["code"] = code;
            break;
        case Fields::Name:
            j["name"] = name;
            break;
        case Fields::On:
            j["on"] = on;
            break;
        case Fields::Check:
            j["scene"] = scene;
            j["digest"] = digest;
            // Written only as a pair, matching the rule in fromJson; a check read without them is
            // written without them again.
            if (explained) {
                j["patch"] = patch;
                j["sounds"] = sounds;
            }
            break;
        case Fields::None:
            break;
    }
    return j;
}

std::optional<PlayerEvent> PlayerEvent::fromJson(const nlohmann::json& v, std::string* error) {
    // Gives every refusal the same shape: the reason goes to error if the caller passed one, and
    // the result is empty.
    auto fail = [&](const std::string& why) -> std::optional<PlayerEvent> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!v.is_object()) return fail("not a JSON object");
    if (!isInt(v, "f") || v["f"].get<long long>() < 0) return fail("no frame number \"f\"");
    if (!isString(v, "op")) return fail("no \"op\"");
    PlayerEvent e;
    e.frame = long(v["f"].get<long long>());
    e.op = v["op"].get<std::string>();
    const Op* o = findOp(e.op);
    if (!o) return fail("unknown op '" + e.op + "'");
    switch (o->fields) {
        case Fields::Finger:
            if (!isInt(v, "id") || !isNumber(v, "x") || !isNumber(v, "y"))
                return fail(e.op + " takes \"id\", \"x\" and \"y\"");
            e.id = v["id"].get<int>();
            e.x = v["x"].get<float>();
            e.y = v["y"].get<float>();
            break;
        case Fields::Fingers:
            if (!readList(v, "ids", true) || !readList(v, "xs", false) || !readList(v, "ys", false))
                return fail(e.op + " takes the lists \"ids\", \"xs\" and \"ys\"");
            e.ids = v["ids"].get<std::vector<int>>();
            e.xs = v["xs"].get<std::vector<float>>();
            e.ys = v["ys"].get<std::vector<float>>();
            break;
        case Fields::Code:
            if (!isInt(v, "code")) return fail("keyDown takes \"code\"");
            e.code = v["code"].get<int>();
            break;
        case Fields::Name:
            if (!isString(v, "name")) return fail(e.op + " takes \"name\"");
            e.name = v["name"].get<std::string>();
            // Only a snapshot's name is held to the file-name rule; the name of an open event is
            // taken as it stands.
            if (e.op == "snapshot" && !isFileName(e.name))
                return fail("snapshot name '" + e.name + "' is not a plain file name");
            break;
        case Fields::On:
            if (!v.contains("on") || !v["on"].is_boolean()) return fail("hitBoxes takes \"on\"");
            e.on = v["on"].get<bool>();
            break;
        case Fields::Check:
            if (!isString(v, "scene") || !isString(v, "digest"))
                return fail("check takes \"scene\" and \"digest\"");
            e.scene = v["scene"].get<std::string>();
            e.digest = v["digest"].get<std::string>();
            // Either key alone is refused, so explained being true means both lists were given.
            // The sounds are checked one by one because converting a non-text item to a string
            // would throw; the items of patch are kept as they are.
            if (v.contains("patch") || v.contains("sounds")) {
                if (!v.contains("patch") || !v["patch"].is_array() || !v.contains("sounds") ||
                    !v["sounds"].is_array())
                    return fail("check takes \"patch\" and \"sounds\" as lists, or neither");
                for (const auto& s : v["sounds"])
                    if (!s.is_string()) return fail("check's \"sounds\" are texts");
                e.explained = true;
                e.patch = v["patch"];
                e.sounds = v["sounds"].get<std::vector<std::string>>();
            }
            break;
        case Fields::None:
            break;
    }
    return e;
}

// Works by exclusion, so a newly added op counts as input unless it is named here.
bool PlayerEvent::isInput() const {
    return op != "check" && op != "snapshot" && op != "end";
}
