/*
 * Turns sprite sheet frame lists into named frames and keeps them for lookup by name. Each loading
 * call first checks whether the list name is already recorded, then obtains a validated list and a
 * texture, and hands both to addFrames. There, makeFrame reads each entry by the rules of its
 * format number, and insert stores the result together with the list it came from. That origin
 * lets a whole list be unloaded later. The text scanner at the top serves the geometry strings,
 * and a malformed frame is logged and skipped without failing its list.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// A cursor over geometry text.
struct Scanner {
    // Next unread character. It stops at end at the latest, and the text itself belongs to the
    // caller.
    const char* p;
    const char* end;

    void spaces() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    }
    // Leading blanks are consumed even when the character does not match, so a failed take may
    // still move p.
    bool take(char c) {
        spaces();
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    bool number(float& out) {
        spaces();
        if (p < end && *p == '+') ++p;  // the parser takes no plus sign
        double v = 0;
        auto r = fast_float::from_chars(p, end, v);
        // from_chars also accepts text such as "nan" and "inf", hence the finite test. The 1e9
        // limit, which refuses "1e12" for example, also keeps the narrowing to float from
        // overflowing. On failure out is untouched.
        if (r.ec != std::errc() || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
        p = r.ptr;
        out = float(v);
        return true;
    }
    // Reads "{12, 34}" with blanks allowed between the parts. A failure at the second number
    // leaves a already written, which is why the parse functions read into locals first.
    bool pair(float& a, float& b) {
        return take('{') && number(a) && take(',') && number(b) && take('}');
    }
    bool atEnd() {
        spaces();
        return p == end;
    }
};

// The scanner holds bare pointers into s, so s must outlive it and stay unmodified while it is
// used.
Scanner scan(const std::string& s) {
    return Scanner{s.data(), s.data() + s.size()};
}

// Gives "ui" for "ui/menu.plist" and an empty string for a name without a slash.
std::string folderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// Number fields of format 0 may be integers, reals or numeric text.
bool numberField(const PlistValue& d, const char* key, float& out) {
    const PlistValue& v = d[key];
    if (v.isNumber()) {
        // A finite real can still overflow float, so the check is made after the conversion. The
        // 1e9 limit of the scanner applies only to numeric text.
        out = v.asFloat();
        return std::isfinite(out);
    }
    if (v.isString()) {
        const std::string text = v.asString();  // the scanner points into it
        Scanner s = scan(text);
        return s.number(out) && s.atEnd();
    }
    return false;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

// The outputs are written only after the whole text has matched, so on failure the caller's
// defaults survive. Trailing text after the closing brace is a failure.
bool SpriteFrameCache::parsePoint(const std::string& text, float& x, float& y) {
    Scanner s = scan(text);
    float a, b;
    if (!s.pair(a, b) || !s.atEnd()) return false;
    x = a;
    y = b;
    return true;
}

// Expects nested pairs, as in "{{2,4},{30,16}}", which gives x 2, y 4, w 30, h 16. As in
// parsePoint, nothing is written on failure.
bool SpriteFrameCache::parseRect(const std::string& text, float& x, float& y, float& w, float& h) {
    Scanner s = scan(text);
    float a, b, c, d;
    if (!(s.take('{') && s.pair(a, b) && s.take(',') && s.pair(c, d) && s.take('}')) || !s.atEnd())
        return false;
    x = a;
    y = b;
    w = c;
    h = d;
    return true;
}

// A null result means failure, and the reason has been logged by then, so callers just return
// false.
PlistValue SpriteFrameCache::readList(const std::string& plistName) {
    PlistValue list = Plist::readAsset(plistName);  // logs when missing or malformed
    if (list.isNull() || !checkList(list, plistName)) return PlistValue();
    return list;
}

bool SpriteFrameCache::checkList(const PlistValue& list, const std::string& plistName) {
    if (!list.isDict() || !list["frames"].isDict()) {
        log("SpriteFrameCache '%s': not a frame list (no frames dict)", plistName.c_str());
        return false;
    }
    const PlistValue& meta = list["metadata"];
    // A list without a format entry counts as format 0, while an entry that cannot be read as an
    // integer becomes -1 and is refused below.
    const int format = meta.has("format") ? meta["format"].asInt(-1) : 0;
    if (format < 0 || format > 3) {
        log("SpriteFrameCache '%s': frame list format %s is not supported", plistName.c_str(),
            meta["format"].asString("?").c_str());
        return false;
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesFromList(const PlistValue& list, const std::string& listName,
                                               Texture* texture) {
    if (!texture) {
        log("SpriteFrameCache '%s': no texture given, no frames loaded", listName.c_str());
        return false;
    }
    // A list name that is already recorded succeeds at once, without looking at the list or
    // texture passed this time.
    if (lists_.count(listName)) return true;
    if (!checkList(list, listName)) return false;
    return addFrames(listName, list, texture);
}

// A texture named in the metadata is taken relative to the plist's folder: "ui/menu.plist" naming
// "menu.png" gives "ui/menu.png". Without such a name the plist's own stem is used, so
// "ui/menu.pvr.ccz" is chosen if it exists and "ui/menu.png" otherwise.
std::string SpriteFrameCache::sheetName(const std::string& plistName, const PlistValue& list) {
    const PlistValue& meta = list["metadata"];
    std::string tex = meta["textureFileName"].asString();
    if (tex.empty()) tex = meta["realTextureFileName"].asString();
    if (!tex.empty()) return FileUtils::joinPath(folderOf(plistName), tex);
    std::string stem = plistName;
    const std::string ext = ".plist";
    if (stem.size() > ext.size() && stem.compare(stem.size() - ext.size(), ext.size(), ext) == 0)
        stem.resize(stem.size() - ext.size());
    if (FileUtils::shared().isFileExist(stem + ".pvr.ccz")) return stem + ".pvr.ccz";
    return stem + ".png";
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    if (lists_.count(plistName)) return true;
    PlistValue list = readList(plistName);
    if (list.isNull()) return false;
    // The list has to be read before the texture, since its metadata may name the sheet. A failure
    // here leaves the list unrecorded, so a later call tries again.
    Texture* tex = TextureCache::shared().addImage(sheetName(plistName, list));
    if (!tex) {
        log("SpriteFrameCache '%s': no sheet, no frames loaded", plistName.c_str());
        return false;
    }
    return addFrames(plistName, list, tex);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName,
                                               const std::string& textureName) {
    if (lists_.count(plistName)) return true;
    PlistValue list = readList(plistName);
    if (list.isNull()) return false;
    // Unlike the overload without a texture name, this passes the name on as given, without
    // joining it to the plist's folder.
    Texture* tex = TextureCache::shared().addImage(textureName);
    if (!tex) {
        log("SpriteFrameCache '%s': no sheet, no frames loaded", plistName.c_str());
        return false;
    }
    return addFrames(plistName, list, tex);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, Texture* texture) {
    if (!texture) {
        log("SpriteFrameCache '%s': no texture given, no frames loaded", plistName.c_str());
        return false;
    }
    if (lists_.count(plistName)) return true;
    PlistValue list = readList(plistName);
    if (list.isNull()) return false;
    return addFrames(plistName, list, texture);
}

// Callers must have passed the list through checkList, which guarantees a frames dict and a format
// from 0 to 3. The result is true even if some frames were refused, and since the list is
// recorded, those are not retried by loading it again.
bool SpriteFrameCache::addFrames(const std::string& plistName, const PlistValue& list,
                                 Texture* texture) {
    const PlistValue& meta = list["metadata"];
    const int format = meta.has("format") ? meta["format"].asInt() : 0;
    if (meta["premultiplyAlpha"].asBool(false)) texture->setPremultiplied(true);
    lists_.insert(plistName);
    for (const auto& [name, d] : list["frames"].dictItems()) {
        SpriteFrame* frame = makeFrame(plistName, name, d, format, texture);
        if (!frame) continue;
        insert(name, frame, plistName);
        if (format == 3) {
            // An alias is a further name for the same frame object. It is stored under the same
            // list, so unloading the list drops it too.
            for (const PlistValue& alias : d["aliases"].arrayItems())
                if (alias.isString() && !alias.asString().empty())
                    insert(alias.asString(), frame, plistName);
        }
    }
    return true;
}

// Formats differ in key names and in what is optional, so each branch fills the same locals and
// the checks after them are shared. The result is null when the frame is refused.
SpriteFrame* SpriteFrameCache::makeFrame(const std::string& plistName, const std::string& name,
                                         const PlistValue& d, int format, Texture* texture) const {
    auto refuse = [&](const std::string& why) -> SpriteFrame* {
        log("SpriteFrameCache '%s': frame '%s' refused: %s", plistName.c_str(), name.c_str(),
            why.c_str());
        return nullptr;
    };
    if (!d.isDict()) return refuse("not a dict");
    float x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, W = 0, H = 0;
    bool rotated = false;
    // An absent key succeeds if it is optional and leaves a and b at their defaults; a key that is
    // present but malformed always fails.
    auto point = [&](const char* key, float& a, float& b, bool required) {
        if (!d.has(key)) return !required;
        return parsePoint(d[key].asString(), a, b);
    };
    // Holds the key of a field that failed to parse. Empty means all went well, and the same key
    // later fetches the offending text for the log.
    std::string bad;
    if (format == 0) {
        for (auto [key, out] :
             {std::pair<const char*, float*>{"x", &x}, {"y", &y}, {"width", &w}, {"height", &h}})
            if (!numberField(d, key, *out)) bad = key;
        if (bad.empty() && d.has("offsetX") && !numberField(d, "offsetX", ox)) bad = "offsetX";
        if (bad.empty() && d.has("offsetY") && !numberField(d, "offsetY", oy)) bad = "offsetY";
        if (bad.empty() && d.has("originalWidth") && !numberField(d, "originalWidth", W))
            bad = "originalWidth";
        if (bad.empty() && d.has("originalHeight") && !numberField(d, "originalHeight", H))
            bad = "originalHeight";
        // Old writers store the original size with a sign; only its magnitude means anything.
        W = std::fabs(W);
        H = std::fabs(H);
    } else if (format == 1 || format == 2) {
        if (!parseRect(d["frame"].asString(), x, y, w, h))
            bad = "frame";
        else if (!point("offset", ox, oy, false))
            bad = "offset";
        else if (!point("sourceSize", W, H, false))
            bad = "sourceSize";
        rotated = format == 2 && d["rotated"].asBool(false);
    } else {
        float rw = 0, rh = 0;
        if (!parseRect(d["textureRect"].asString(), x, y, rw, rh)) {
            bad = "textureRect";
        } else {
            // The size in textureRect is the fallback when spriteSize is absent; a spriteSize that
            // parses replaces it.
            w = rw;
            h = rh;
            if (!point("spriteSize", w, h, false))
                bad = "spriteSize";
            else if (!point("spriteOffset", ox, oy, false))
                bad = "spriteOffset";
            else if (!point("spriteSourceSize", W, H, false))
                bad = "spriteSourceSize";
        }
        rotated = d["textureRotated"].asBool(false);
    }
    if (!bad.empty()) return refuse("bad " + bad + " '" + d[bad].asString() + "'");
    // With no original size given, the picture counts as untrimmed. Both values must be zero for
    // this: a zero width with a height of 30 is kept as it is.
    if (W == 0 && H == 0) {
        W = w;
        H = h;
    }
    const float kMax = float(Texture::kMaxSide);
    if (x < 0 || y < 0 || w < 0 || h < 0 || W < 0 || H < 0) return refuse("negative geometry");
    if (w > kMax || h > kMax || W > kMax || H > kMax) return refuse("larger than a texture may be");
    // w and h describe the upright picture. A rotated 40 x 20 frame at x 100 covers 20 x 40 on the
    // sheet, so it reaches to x 120, not 140.
    const float coverW = rotated ? h : w, coverH = rotated ? w : h;
    const float slack = 0.01f;
    if (x + coverW > float(texture->width()) + slack ||
        y + coverH > float(texture->height()) + slack) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "{{%g,%g},{%g,%g}}%s leaves the %d x %d sheet", x, y, w, h,
                      rotated ? " rotated" : "", texture->width(), texture->height());
        return refuse(buf);
    }
    return SpriteFrame::create(texture, Rect(x, y, w, h), rotated, Vec2(ox, oy), Size(W, H), name);
}

// The first frame stored under a name wins: emplace leaves an existing entry and its list
// unchanged and returns false.
bool SpriteFrameCache::insert(const std::string& name, SpriteFrame* frame,
                              const std::string& plistName) {
    return frames_.emplace(name, Entry{frame, plistName}).second;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame.get();
}

// Frames added by hand carry an empty list name, so unloading a list with a real name leaves them
// in place.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) insert(name, frame, std::string());
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
    if (!lists_.erase(plistName)) return;
    // Erasing invalidates the iterator, so the loop continues from the one erase returns and
    // advances by itself only when an entry stays.
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second.list == plistName)
            it = frames_.erase(it);
        else
            ++it;
    }
}

// Only this one name goes; aliases of the frame remain. The list stays recorded, so loading it
// again will not bring the name back unless removeSpriteFramesFromFile is called first.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    // The entries move into a local map and are destroyed on return, when both members are already
    // empty, so whatever releasing a frame sets off does not meet a half-cleared cache.
    std::map<std::string, Entry> old;
    old.swap(frames_);
    lists_.clear();
}

}  // namespace engine
