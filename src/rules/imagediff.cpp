#include "rules/imagediff.h"

#include "data/codec.h"
#include "rules/imagecheck.h"

ImageComparison compareImages(const ComparedImage& a, const ComparedImage& b, uint8_t radioType) {
    ImageComparison result;
    result.raw = DT_RawDifferences(a.bytes, b.bytes);
    for (const ComparedImage* side : {&a, &b})
        if (!side->model.decoded)
            result.notes.push_back(side->name + ": " +
                                   undecodableProblem(side->bytes[codec::kBandCode], radioType) +
                                   "; comparing bytes only");
    if (result.notes.empty()) result.lines = DT_ModelDifferences(a.model, b.model);
    if (!result.raw.empty()) result.lines.push_back(DT_RawSummary(result.raw));
    return result;
}
