// The draws of a 2D layer: its quads come in the order they are to be seen, each of a
// kind that one shader draws (a picture, text, a plain colour), and a layer such as a
// legend switches kind at every row. A quad may be drawn with an earlier draw of its
// kind when it shares no pixel with anything put in the draws after that one: quads
// that overlap keep their order, so the picture is the same, and a software rasteriser,
// which checks its whole state again at each draw, is handed a few draws instead of one
// for every change of kind.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/stacked_quads.h"

namespace eng {

class QuadBatches {
public:
    struct Batch {
        int kind = 0;
        QuadBox box;  // every quad of the batch lies in it
        size_t vertexCount = 0;
    };

    void clear() { batches_.clear(); }

    // The draw a new quad of `kind` at `box`, of `vertices` vertices, goes in (an index
    // into batches()): the latest of its kind, unless a later draw (or one between)
    // overlaps `box`; a new one at the end then.
    size_t place(int kind, const QuadBox& box, size_t vertices) {
        size_t at = batches_.size();
        for (size_t i = batches_.size(); i-- > 0;) {
            if (batches_[i].kind == kind) {
                at = i;
                break;
            }
            if (batches_[i].box.overlaps(box)) break;
        }
        if (at == batches_.size()) {
            batches_.push_back({kind, box, 0});
        } else {
            QuadBox& b = batches_[at].box;
            b = {b.x0 < box.x0 ? b.x0 : box.x0, b.y0 < box.y0 ? b.y0 : box.y0, b.x1 > box.x1 ? b.x1 : box.x1,
                 b.y1 > box.y1 ? b.y1 : box.y1};
        }
        batches_[at].vertexCount += vertices;
        return at;
    }

    const std::vector<Batch>& batches() const { return batches_; }

private:
    std::vector<Batch> batches_;
};

}  // namespace eng
