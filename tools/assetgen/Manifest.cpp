/*
 * Reads the line-based manifest text into typed lists that the rest of the tool walks in file
 * order. Manifest::load reads the file and passes it to parse, which splits each line with
 * tokenize and chooses a branch by its first word. Most lines stand alone, but frame lines belong
 * to the atlas opened before them, and list and refs lines to the layout before them. Parsing
 * stops at the first bad line with its number in the error, so the lists are complete only when it
 * returned true.
 */
#include "Manifest.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

// Accepts "auto", giving 0x0, or two numbers from 1 to 8192 joined by 'x'. The outputs are set
// only on success.
bool parseSize(const std::string& word, int& w, int& h) {
    if (word == "auto") {
        w = h = 0;
        return true;
    }
    auto x = word.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= word.size()) return false;
    char* end = nullptr;
    long a = std::strtol(word.c_str(), &end, 10);
    // The first number must end exactly at the 'x', which rejects "6a0x480"; the test on the
    // second one rejects "640x480px". A number too big for strtol comes back as the largest long
    // and fails the upper limit.
    if (end != word.c_str() + x) return false;
    long b = std::strtol(word.c_str() + x + 1, &end, 10);
    if (*end != '\0' || a <= 0 || b <= 0 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Empty items are kept: "3,,4" gives three items, and an empty string gives one empty item.
std::vector<std::string> splitComma(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Reads the key=value words from `first` on; false when a word has no '='.
bool readArgs(const std::vector<std::string>& words, size_t first, RecipeArgs& args) {
    // Words before a bad one are already stored in args when this returns false, so callers must
    // drop args then.
    for (size_t i = first; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0) return false;
        args.set(words[i].substr(0, eq), words[i].substr(eq + 1));
    }
    return true;
}

}  // namespace

std::vector<std::string> Manifest::tokenize(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    // inWord is kept apart from cur so that a quoted empty string still counts as a word.
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Inside quotes, spaces and '#' are plain text. The quotes themselves are dropped, so
        // key="a b" becomes the single word key=a b.
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            // Comments start at any '#' outside quotes, even in the middle of a word: from "a#b"
            // only "a" is kept.
            inWord = true;
        } else if (c == '#') {
            break;  // the rest of the line is a comment
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(cur);
    return words;
}

// When the file cannot be opened, the lists of an earlier load stay as they were; otherwise parse
// clears everything first.
bool Manifest::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

bool Manifest::fail(const std::string& origin, int line, const std::string& why) {
    error_ = origin + ":" + std::to_string(line) + ": " + why;
    return false;
}

// The pointer leads into the manifest's own list and is good only until the next load or parse.
const PuzzleCut* Manifest::puzzle(const std::string& key) const {
    for (const auto& p : puzzles_) {
        if (p.key == key) return &p;
    }
    return nullptr;
}

bool Manifest::parse(const std::string& text, const std::string& origin) {
    *this = Manifest();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // These point at the atlas or layout now open, and at most one of them is set. Both lead to
    // the last element of a vector, which may move when it grows, so they are set again right
    // after each push_back.
    Atlas* atlas = nullptr;
    Layout* layout = nullptr;
    // File names are shared by pictures, particles and sounds. Frame names need to be unique only
    // within one atlas, so that set is cleared at each atlas line.
    std::set<std::string> fileNames, frameNames;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto w = tokenize(raw);
        if (w.empty()) continue;
        const std::string& kind = w[0];
        if (kind == "picture") {
            atlas = nullptr;
            layout = nullptr;
            ImageEntry e;
            if (w.size() < 4 || !parseSize(w[2], e.width, e.height) || !readArgs(w, 4, e.args))
                return fail(origin, lineNo, "picture NAME WxH RECIPE [key=value...]");
            e.name = w[1];
            e.recipe = w[3];
            e.line = lineNo;
            if (!fileNames.insert(e.name).second)
                return fail(origin, lineNo, "picture " + e.name + " listed twice");
            images_.push_back(e);
        } else if (kind == "atlas") {
            layout = nullptr;
            if (w.size() != 2) return fail(origin, lineNo, "atlas NAME");
            for (const auto& a : atlases_) {
                if (a.name == w[1]) return fail(origin, lineNo, "atlas " + w[1] + " listed twice");
            }
            atlases_.push_back(Atlas{w[1], {}});
            atlas = &atlases_.back();
            frameNames.clear();
        } else if (kind == "frame" || kind == "frames") {
            if (!atlas) return fail(origin, lineNo, kind + " outside an atlas");
            bool numbered = kind == "frames";
            // A numbered line has the count before the size, which moves the size, recipe and
            // arguments one word on. Hence at least 5 words for "frames" and 4 for "frame".
            size_t sizeAt = numbered ? 3 : 2;
            if (w.size() < sizeAt + 2)
                return fail(origin, lineNo,
                            numbered ? "frames PREFIX COUNT WxH RECIPE [key=value...]"
                                     : "frame NAME WxH RECIPE [key=value...]");
            ImageEntry e;
            if (!parseSize(w[sizeAt], e.width, e.height) || !readArgs(w, sizeAt + 2, e.args))
                return fail(origin, lineNo, "bad size or argument");
            e.atlas = atlas->name;
            e.recipe = w[sizeAt + 1];
            e.line = lineNo;
            int count = 1;
            if (numbered) {
                // Text that is not a number turns into 0 here and is rejected by the range test.
                count = std::atoi(w[2].c_str());
                if (count < 1 || count > 99) return fail(origin, lineNo, "frame count 1..99");
                sequences_.push_back(FrameSequence{w[1], atlas->name, count});
            }
            // For prefix "wheel" and count 3 this adds wheel1.png, wheel2.png and wheel3.png with
            // index 1 to 3, all sharing the size, recipe and arguments of the line. A single frame
            // passes once and keeps index 0.
            for (int i = 1; i <= count; ++i) {
                ImageEntry f = e;
                if (numbered) {
                    f.name = w[1] + std::to_string(i) + ".png";
                    f.index = i;
                    f.count = count;
                    f.prefix = w[1];
                } else {
                    f.name = w[1];
                }
                if (!frameNames.insert(f.name).second)
                    return fail(origin, lineNo,
                                "frame " + f.name + " listed twice in " + atlas->name);
                atlas->frames.push_back(f.name);
                images_.push_back(f);
            }
        } else if (kind == "puzzle") {
            atlas = nullptr;
            layout = nullptr;
            RecipeArgs a;
            if (w.size() < 2 || !readArgs(w, 2, a))
                return fail(origin, lineNo, "puzzle KEY vehicle=K atlas=A size=WxH rows=N,N...");
            PuzzleCut p;
            p.key = w[1];
            p.vehicle = a.str("vehicle");
            p.atlas = a.str("atlas");
            p.mirror = a.integer("mirror") != 0;
            p.line = lineNo;
            // The zero width test refuses "auto", which parseSize accepts, as a puzzle needs a
            // real size. It must come after parseSize, which fills the width.
            if (p.vehicle.empty() || p.atlas.empty() ||
                !parseSize(a.str("size"), p.width, p.height) || p.width == 0)
                return fail(origin, lineNo, "puzzle needs vehicle, atlas and size");
            // "2,3" gives a row of two cells and one of three. An empty item reads as 0 and is
            // refused, so an empty rows value fails too.
            for (const auto& r : splitComma(a.str("rows"))) {
                int n = std::atoi(r.c_str());
                if (n < 1 || n > 6) return fail(origin, lineNo, "puzzle rows hold 1..6 cells");
                p.rows.push_back(n);
            }
            puzzles_.push_back(p);
        } else if (kind == "layout") {
            atlas = nullptr;
            RecipeArgs a;
            if (w.size() < 2 || !readArgs(w, 2, a) || !a.has("source"))
                return fail(origin, lineNo, "layout NAME source=SOURCE");
            layouts_.push_back(Layout{w[1], a.str("source"), {}, {}, lineNo});
            layout = &layouts_.back();
        } else if (kind == "list") {
            if (!layout || w.size() < 3) return fail(origin, lineNo, "list PATH KEY... [| KEY...]");
            LayoutListCheck c;
            c.path = w[1];
            // Keys go to the last group and a lone "|" opens a new one: "a b | a c" gives the
            // groups (a, b) and (a, c). The bar must stand as a word of its own.
            c.alternatives.emplace_back();
            for (size_t i = 2; i < w.size(); ++i) {
                if (w[i] == "|") {
                    c.alternatives.emplace_back();
                } else {
                    c.alternatives.back().push_back(w[i]);
                }
            }
            layout->lists.push_back(c);
        } else if (kind == "refs") {
            if (!layout || w.size() < 5)
                return fail(origin, lineNo, "refs PATH KIND ATLAS,... KEY...");
            LayoutRefCheck r;
            r.path = w[1];
            r.kind = w[2];
            if (r.kind != "frame" && r.kind != "prefix2" && r.kind != "file")
                return fail(origin, lineNo, "refs KIND is frame, prefix2 or file");
            // A "-" leaves the atlas list empty.
            if (w[3] != "-") r.atlases = splitComma(w[3]);
            r.keys.assign(w.begin() + 4, w.end());
            layout->refs.push_back(r);
        } else if (kind == "particle" || kind == "sound") {
            atlas = nullptr;
            layout = nullptr;
            RecipeArgs a;
            if (w.size() < 3 || !readArgs(w, 3, a))
                return fail(origin, lineNo, kind + " NAME RECIPE [key=value...]");
            if (!fileNames.insert(w[1]).second) return fail(origin, lineNo, w[1] + " listed twice");
            if (kind == "particle") {
                particles_.push_back(Particle{w[1], w[2], a, lineNo});
            } else {
                sounds_.push_back(Sound{w[1], w[2], a, lineNo});
            }
        } else {
            return fail(origin, lineNo, "unknown line kind '" + kind + "'");
        }
    }
    return true;
}

}  // namespace assetgen
