// The operator of the benchmarks: every message box answered with one
// answer, every dialog cancelled.
#pragma once

#include "core/seams.h"

namespace qv::bench {

// No call waits for anybody, so code that asks questions can run inside a timed loop.
class Silent_Prompter : public Prompter {
  public:
    explicit Silent_Prompter(Answer answer = Answer::Yes) : answer_(answer) {}
    // The buttons offered are ignored, so choose an answer at construction that the code under
    // measurement can accept from its boxes.
    Answer Message_Box(const std::string&, Buttons, const std::string&) override { return answer_; }
    std::optional<std::string> Input_Box(const std::string&, const std::string&,
                                         const std::string&) override {
        // No value at all, which a caller can tell apart from an empty string typed in and
        // confirmed.
        return std::nullopt;
    }
    std::optional<std::string> Open_File(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> Save_File(const std::string&, const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
    std::optional<uint32_t> Choose_Colour(uint32_t) override { return std::nullopt; }

  private:
    Answer answer_;
};

} // namespace qv::bench
