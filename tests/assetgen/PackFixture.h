#pragma once
// Shared set-up of the pack tests: the built pack (build/assets) as the engine's asset root, the
// manifest it was made from, and small readers for the engine's caches.

#include <gtest/gtest.h>

#include <string>

#include "Manifest.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace packtest {

inline std::string packDir() {
    return std::string(WHEELORA_BINARY_DIR) + "/assets";
}
inline std::string sourceDir() {
    return std::string(WHEELORA_SOURCE_DIR) + "/assets-src";
}

class PackTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        manifest_ = new assetgen::Manifest();
        loaded_ = manifest_->load(sourceDir() + "/manifest.txt");
    }
    static void TearDownTestSuite() {
        delete manifest_;
        manifest_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(loaded_) << manifest_->error();
        engine::Log::setEcho(false);
        engine::Log::clear();
        engine::FileUtils::shared().reset();
        engine::FileUtils::shared().setAssetRoot(packDir());
    }
    void TearDown() override {
        engine::SpriteFrameCache::shared().reset();
        engine::TextureCache::shared().reset();
        engine::AutoreleasePool::shared().drain();
        engine::FileUtils::shared().reset();
        engine::Log::setEcho(true);
    }
    // The last log line, to explain a failed load.
    static std::string lastLog() {
        auto lines = engine::Log::lines();
        return lines.empty() ? std::string() : lines.back();
    }
    // Loads an atlas into the frame cache as the game does ("N.plist").
    static bool loadAtlas(const std::string& name) {
        return engine::SpriteFrameCache::shared().addSpriteFramesWithFile(name + ".plist");
    }
    static const assetgen::Manifest& manifest() { return *manifest_; }

  private:
    inline static assetgen::Manifest* manifest_ = nullptr;
    inline static bool loaded_ = false;
};

}  // namespace packtest
