#pragma once
// The sprite frames of the game by name, loaded from sprite-frame lists (a plist beside its
// sheet) or added by code.
//
// Frame lists of formats 0 to 3 are read. Geometry is text ("{x,y}", "{{x,y},{w,h}}", spaces
// allowed, fractions allowed); a frame whose geometry does not parse, is negative, larger than a
// texture may be, or leaves its sheet is refused with a log line naming the list and the frame,
// and the rest of the list still loads. The sheet is the list's textureFileName (else
// realTextureFileName), relative to the list's folder; a list naming none uses the list's name
// with ".plist" replaced by ".pvr.ccz" when that file exists, else by ".png".
//
// A name already cached keeps its first frame: later lists and addSpriteFrame do not replace it.
// Loading a list that is already loaded does nothing. Removing a list removes the frames it added
// (and only those that are still its own).

#include <map>
#include <set>
#include <string>

#include "engine/assets/PlistValue.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/base/RefPtr.h"

namespace engine {

class SpriteFrameCache {
  public:
    // The one cache, shared by the whole engine.
    static SpriteFrameCache& shared();

    // Loads the frames of the list asset plistName with the sheet its metadata names.
    // Returns false (logged) when the list or its sheet cannot be read or its format is unknown;
    // true otherwise, even when single frames were refused.
    bool addSpriteFramesWithFile(const std::string& plistName);
    // Loads the frames of the list with the sheet asset textureName (a full asset name).
    // Returns false as the one-argument form does.
    bool addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName);
    // Loads the frames of the list on a texture the caller has.
    // Returns false as the one-argument form does (and for a null texture).
    bool addSpriteFramesWithFile(const std::string& plistName, Texture* texture);
    // Loads the frames of a list already read (listName names it in the log and for removal).
    // Returns false as the one-argument form does (and for a null texture).
    bool addSpriteFramesFromList(const PlistValue& list, const std::string& listName,
                                 Texture* texture);
    // The frame cached under name, or null (the caller logs).
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    // Caches frame under name unless the name is taken (the first frame stays).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Removes the frames that the list plistName added; the list may then be loaded again.
    void removeSpriteFramesFromFile(const std::string& plistName);
    // Removes the frame cached under name.
    void removeSpriteFrameByName(const std::string& name);
    // Removes every frame and forgets which lists were loaded.
    void removeAllSpriteFrames();
    // Number of cached names (aliases count).
    std::size_t size() const { return frames_.size(); }
    // Forgets everything (tests).
    void reset() { removeAllSpriteFrames(); }

    // Parses "{x,y}" (spaces allowed around the parts). False when it is not exactly that.
    static bool parsePoint(const std::string& text, float& x, float& y);
    // Parses "{{x,y},{w,h}}". False when it is not exactly that.
    static bool parseRect(const std::string& text, float& x, float& y, float& w, float& h);

  private:
    SpriteFrameCache() = default;

    // Reads the list; null (logged) on failure.
    static PlistValue readList(const std::string& plistName);
    // Checks that a list read is a frame list of a known format; logs when it is not.
    static bool checkList(const PlistValue& list, const std::string& plistName);
    // The sheet named by the list's metadata, relative to the list's folder.
    static std::string sheetName(const std::string& plistName, const PlistValue& list);
    bool addFrames(const std::string& plistName, const PlistValue& list, Texture* texture);
    // Builds one frame of the list; null (logged) when its geometry is refused.
    SpriteFrame* makeFrame(const std::string& plistName, const std::string& name,
                           const PlistValue& d, int format, Texture* texture) const;
    // Caches frame under name for the list; false when the name was taken.
    bool insert(const std::string& name, SpriteFrame* frame, const std::string& plistName);

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string list;  // the list that added it; "" for addSpriteFrame
    };
    std::map<std::string, Entry> frames_;
    // The lists loaded so far.
    std::set<std::string> lists_;
};

}  // namespace engine
