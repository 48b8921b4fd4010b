#include "engine/scene/SpriteBatchNode.h"

#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"

namespace engine {
namespace {

// Stands in for the real backend while the subtree is walked: keeps the quads, passes the
// visits on so that tools see the same drawing order as without a batch.
class BatchCollector : public RenderBackend {
  public:
    BatchCollector(SpriteBatchNode& owner, RenderBackend* target, std::vector<Quad>& quads)
        : owner_(owner), target_(target), quads_(quads) {}
    void drawQuad(const Quad& quad) override {
        if (quad.texture && quad.texture != owner_.getTexture())
            owner_.noteForeignTexture(quad.texture);
        quads_.push_back(quad);
    }
    bool saveSnapshot(const std::string&) override { return false; }
    void nodeVisited(const Node& node) override {
        if (target_) target_->nodeVisited(node);
    }

  private:
    SpriteBatchNode& owner_;
    RenderBackend* target_;
    std::vector<Quad>& quads_;
};

}  // namespace

SpriteBatchNode* SpriteBatchNode::create(const std::string& textureFile, unsigned capacity) {
    SpriteBatchNode* batch =
        createWithTexture(TextureCache::shared().addImage(textureFile), capacity);
    if (batch) batch->textureFile_ = textureFile;
    return batch;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, unsigned capacity) {
    auto* batch = new SpriteBatchNode;
    const bool ok = batch->init();
    if (ok) {
        batch->texture_ = texture;
        batch->batch_.reserve(capacity);
    }
    return finishCreate(batch, ok);
}

void SpriteBatchNode::noteForeignTexture(const Texture* texture) {
    if (reportedTextures_.insert(texture->getName()).second)
        log("SpriteBatchNode %s: a child is drawn from another texture (%s), outside the batch",
            textureFile_.empty() ? (texture_ ? texture_->getName().c_str() : "(none)")
                                 : textureFile_.c_str(),
            texture->getName().c_str());
}

void SpriteBatchNode::visit(RenderContext& ctx) {
    if (!isVisible()) return;
    RenderBackend* target = ctx.backend();
    batch_.clear();
    BatchCollector collector(*this, target, batch_);
    RenderContext inner(&collector);
    inner.setState(ctx.state());
    Node::visit(inner);
    // The collector only kept the quads; they reach the backend here, one after the other.
    for (const Quad& quad : batch_) ctx.drawWorldQuad(quad);
    batch_.clear();
}

}  // namespace engine
