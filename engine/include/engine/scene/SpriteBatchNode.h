#pragma once
// A node whose sprite children share one texture (an atlas) and are drawn in one batch: the whole
// subtree is walked first, then its quads go to the backend together, in the order and with the
// result that the same sprites would give as separate nodes.
//
// A child drawn from another texture is drawn anyway, in its place, and logged once per texture.
// The batch node's own content size is 0. A missing texture file gives a valid batch node whose
// children are all "from another texture".

#include <set>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Quad.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class SpriteBatchNode : public Node {
  public:
    // A batch node on the picture file (through the texture cache), with room for `capacity`
    // quads before the batch grows. A missing picture is logged by the cache; never null.
    static SpriteBatchNode* create(const std::string& textureFile, unsigned capacity = 29);
    // A batch node on the texture (null allowed, as for a missing file).
    static SpriteBatchNode* createWithTexture(Texture* texture, unsigned capacity = 29);

    // The shared texture, or null when its file was missing.
    Texture* getTexture() const { return texture_.get(); }
    // The file name the batch node was made with ("" when made from a texture).
    const std::string& getTextureFile() const { return textureFile_; }

    // Walks the subtree into one batch, then draws the batch.
    void visit(RenderContext& ctx) override;

    // Called by the batch for a quad from another texture: logs once per texture name.
    void noteForeignTexture(const Texture* texture);

  private:
    RefPtr<Texture> texture_;
    std::string textureFile_;
    std::vector<Quad> batch_;
    std::set<std::string> reportedTextures_;
};

}  // namespace engine
