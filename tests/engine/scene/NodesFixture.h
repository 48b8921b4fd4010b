#pragma once
// A fixture for the tests of the UI nodes: a fresh director with a NullBackend, a running scene,
// an empty asset folder of its own, and helpers that write pictures and frame lists into it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../EngineTest.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/PlistValue.h"
#include "engine/assets/PvrCcz.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/NullBackend.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

class NodesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::path(WHEELORA_BINARY_DIR) / "test-assets-scene" /
                (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        FileUtils::shared().setAssetRoot(root_.string());
        TextureCache::shared().reset();
        SpriteFrameCache::shared().reset();
        director().setRenderBackend(&backend_);
        scene_ = Scene::create();
        director().runWithScene(scene_);
        step();
        Log::clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        TextureCache::shared().reset();
        SpriteFrameCache::shared().reset();
        FileUtils::shared().reset();
        std::filesystem::remove_all(root_);
    }

    // Writes an asset file with the given bytes.
    void writeAsset(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    // Writes a w x h picture (as .pvr.ccz bytes, whatever the name says) of one colour, or of the
    // colours `pixel(x, y)` gives.
    template <typename PixelFn>
    void writePicture(const std::string& name, int w, int h, PixelFn pixel) {
        std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4B c = pixel(x, y);
                std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        writeAsset(name, PvrCcz::encodeRgba8888(w, h, rgba.data()));
    }
    void writePicture(const std::string& name, int w, int h, Color4B colour = {}) {
        writePicture(name, w, h, [colour](int, int) { return colour; });
    }
    // One frame of a format-2 frame list.
    struct FrameSpec {
        std::string name;
        float x, y, w, h;  // sheet rect, y down, unrotated size
        bool rotated = false;
        float offsetX = 0, offsetY = 0;
        float sourceW = 0, sourceH = 0;  // 0: same as w, h
    };
    // Writes NAME.plist (format 2) naming the sheet NAME.pvr.ccz, which must be written too.
    void writeFrameList(const std::string& base, const std::vector<FrameSpec>& frames, int sheetW,
                        int sheetH) {
        auto text = [](const std::string& s) { return PlistValue::string(s); };
        auto num = [](float v) {
            char b[32];
            std::snprintf(b, sizeof b, "%g", v);
            return std::string(b);
        };
        PlistValue all = PlistValue::dict();
        for (const FrameSpec& f : frames) {
            const float sw = f.sourceW > 0 ? f.sourceW : f.w, sh = f.sourceH > 0 ? f.sourceH : f.h;
            PlistValue d = PlistValue::dict();
            d.set("frame", text("{{" + num(f.x) + "," + num(f.y) + "},{" + num(f.w) + "," +
                                num(f.h) + "}}"));
            d.set("offset", text("{" + num(f.offsetX) + "," + num(f.offsetY) + "}"));
            d.set("rotated", PlistValue::boolean(f.rotated));
            d.set("sourceColorRect", text("{{0,0},{" + num(f.w) + "," + num(f.h) + "}}"));
            d.set("sourceSize", text("{" + num(sw) + "," + num(sh) + "}"));
            all.set(f.name, d);
        }
        PlistValue meta = PlistValue::dict();
        meta.set("format", PlistValue::integer(2));
        meta.set("textureFileName", text(base + ".pvr.ccz"));
        meta.set("size", text("{" + num(float(sheetW)) + "," + num(float(sheetH)) + "}"));
        PlistValue list = PlistValue::dict();
        list.set("frames", all);
        list.set("metadata", meta);
        writeAsset(base + ".plist", Plist::toXml(list));
    }

    // Touches in design points.
    TouchDispatcher& touches() { return *director().getTouchDispatcher(); }

    std::filesystem::path root_;
    NullBackend backend_;
    Scene* scene_ = nullptr;  // held by the director
};

}  // namespace engine::testing
