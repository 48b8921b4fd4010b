/*
 * Builds a plist value for one layout and writes it as XML. LayoutWriter::write picks the way by
 * the layout's source: "puzzle" joins the cut pieces with the frame names of the manifest,
 * anything else is a text table read from the source folder. The value is built in full before the
 * output is opened, so a bad table or a missing frame leaves an earlier file as it was.
 */
#include "LayoutWriter.h"

#include <fstream>
#include <sstream>

#include "engine/assets/Plist.h"

namespace assetgen {

using engine::PlistValue;

bool LayoutWriter::parseTable(const std::string& text, const std::string& origin, PlistValue& out,
                              std::string& error) {
    out = PlistValue::dict();
    std::istringstream in(text);
    std::string raw, current;
    int lineNo = 0;
    PlistValue array;
    // Stores the array collected so far under its key. This happens when the next array line or
    // the end of the text is reached, so the last array needs the call after the loop. Before the
    // first array line there is no key and nothing is stored.
    auto flush = [&]() {
        if (!current.empty()) out.set(current, array);
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        auto words = Manifest::tokenize(raw);
        if (words.empty()) continue;
        if (words[0] == "array" && words.size() == 2) {
            flush();
            current = words[1];
            // An array without entries is still stored, as an empty array.
            array = PlistValue::array();
        } else if (words[0] == "entry" && !current.empty()) {
            PlistValue d = PlistValue::dict();
            for (size_t i = 1; i < words.size(); ++i) {
                auto eq = words[i].find('=');
                // The word is split at its first '=': "a=b=c" gives key "a" and value "b=c". An
                // empty value is allowed, an empty key is not.
                if (eq == std::string::npos || eq == 0) {
                    error = origin + ":" + std::to_string(lineNo) + ": entry words are key=value";
                    return false;
                }
                d.set(words[i].substr(0, eq), PlistValue::string(words[i].substr(eq + 1)));
            }
            array.push(d);
        } else {
            error = origin + ":" + std::to_string(lineNo) + ": expected 'array KEY' or 'entry ...'";
            return false;
        }
    }
    flush();
    return true;
}

bool LayoutWriter::puzzleList(const Manifest& m, const std::string& layout,
                              const std::map<std::string, PuzzleCutter>& cuts, PlistValue& out,
                              std::string& error) {
    // Any other layout name gets the child list with its small and big images.
    const bool lines = layout == "LineList.plist";
    // (key, part, index) -> frame name, from the manifest.
    std::map<std::string, std::string> names;
    for (const auto& e : m.images()) {
        if (e.recipe != "puzzle") continue;
        // Puzzle frames are found by a joined key such as "moto/line/3". The index is the frame's
        // number within its sequence and starts at 1.
        names[e.args.str("key") + "/" + e.args.str("part") + "/" + std::to_string(e.index)] =
            e.name;
    }
    // Looks up one frame name; when it is missing, error is filled and the caller only has to
    // return false.
    auto frame = [&](const std::string& key, const char* part, int i, std::string& name) {
        auto it = names.find(key + "/" + part + "/" + std::to_string(i));
        if (it == names.end()) {
            error = layout + ": the manifest has no " + part + " frame " + std::to_string(i) +
                    " for puzzle " + key;
            return false;
        }
        name = it->second;
        return true;
    };
    out = PlistValue::dict();
    for (const auto& plan : m.puzzles()) {
        auto cit = cuts.find(plan.key);
        if (cit == cuts.end()) {
            error = layout + ": puzzle " + plan.key + " was not cut";
            return false;
        }
        PlistValue arr = PlistValue::array();
        const auto& pieces = cit->second.pieces();
        for (size_t i = 0; i < pieces.size(); ++i) {
            const PuzzlePiece& p = pieces[i];
            // Frames count from 1 and pieces from 0, so the first piece goes with frame 1. The
            // order of the pieces therefore has to match the order of the numbered frames.
            int n = static_cast<int>(i) + 1;
            PlistValue d = PlistValue::dict();
            // Tags: piece i (from 0) is 101 + i, its outline 1 + i.
            d.set("tag", PlistValue::string(std::to_string(lines ? n : 100 + n)));
            d.set("x-hd", PlistValue::string(std::to_string(p.designX)));
            // The y axis is turned over: a designY of 100 is written as 668.
            d.set("y-hd", PlistValue::string(std::to_string(768 - p.designY)));
            std::string name;
            if (lines) {
                if (!frame(plan.key, "line", n, name)) return false;
                d.set("lineImage", PlistValue::string(name));
            } else {
                if (!frame(plan.key, "small", n, name)) return false;
                d.set("smallImage", PlistValue::string(name));
                if (!frame(plan.key, "big", n, name)) return false;
                d.set("bigImage", PlistValue::string(name));
            }
            arr.push(d);
        }
        // Both lists use the same array key, for example "motoChild" for the puzzle "moto".
        out.set(plan.key + "Child", arr);
    }
    return true;
}

bool LayoutWriter::write(const Manifest& m, const Layout& layout, const std::string& srcDir,
                         const std::string& outDir, const std::map<std::string, PuzzleCutter>& cuts,
                         std::string& error) {
    PlistValue value;
    if (layout.source == "puzzle") {
        if (!puzzleList(m, layout.name, cuts, value, error)) return false;
    } else {
        // Binary mode leaves any '\r' in the text; the tokenizer treats it as a space.
        std::ifstream in(srcDir + "/" + layout.source, std::ios::binary);
        if (!in) {
            error = layout.name + ": source " + layout.source + " cannot be read";
            return false;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        if (!parseTable(ss.str(), layout.source, value, error)) return false;
    }
    if (!engine::Plist::writeXmlFile(value, outDir + "/" + layout.name)) {
        error = layout.name + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace assetgen
