#pragma once
// Makes the whole pack from assets-src: every picture, atlas, layout list, particle description
// and sound of the manifest, on a few threads. Each file depends only on its own sources, so the
// output is byte-identical whatever the threads' order.

#include <string>
#include <vector>

namespace assetgen {

struct GeneratorReport {
    int files = 0;
    long long bytes = 0;
    std::string largestSheet;  // the atlas with the largest texture
    int largestW = 0, largestH = 0;
    double seconds = 0;
    std::vector<std::string> errors;
};

class Generator {
  public:
    // threads: how many workers draw and encode at once (at least 1).
    Generator(std::string srcDir, std::string outDir, int threads);

    // Generates the pack into the output folder, then removes files there that the manifest no
    // longer names. Returns false when anything failed (report.errors says what).
    bool run(GeneratorReport& report);

  private:
    std::string src_, out_;
    int threads_;
};

}  // namespace assetgen
