#include "cluster_breaking.h"

namespace {

// No class: what stands before the first character of the text.
constexpr ClusterClass NO_CLASS = CLUSTER_CLASS_COUNT;

constexpr ClusterClass class_of(unsigned int row)
{
    switch (row) {
        case ClusterRowStart:
            return NO_CLASS;
        case ClusterRowPictographicExtend:
            return ClusterExtend;
        case ClusterRowPictographicJoiner:
            return ClusterZWJ;
        case ClusterRowSecondIndicator:
            return ClusterRegionalIndicator;
        default:
            return static_cast<ClusterClass>(row);
    }
}

// Whether a cluster boundary falls between what row stands for and a
// character of class after: GB1 to GB999, in the annex's order.
constexpr bool decide(unsigned int row, ClusterClass after)
{
    const ClusterClass before = class_of(row);
    if (before == NO_CLASS) {
        return true;  // GB1
    }
    if (before == ClusterCR && after == ClusterLF) {
        return false;  // GB3
    }
    if (is_one_of(before, ClusterControl, ClusterCR, ClusterLF) ||
        is_one_of(after, ClusterControl, ClusterCR, ClusterLF)) {
        return true;  // GB4, GB5
    }
    if ((before == ClusterL && is_one_of(after, ClusterL, ClusterV, ClusterLV, ClusterLVT)) ||
        (is_one_of(before, ClusterLV, ClusterV) && is_one_of(after, ClusterV, ClusterT)) ||
        (is_one_of(before, ClusterLVT, ClusterT) && after == ClusterT)) {
        return false;  // GB6, GB7, GB8
    }
    if (is_one_of(after, ClusterExtend, ClusterZWJ, ClusterSpacingMark) || before == ClusterPrepend) {
        return false;  // GB9, GB9a, GB9b
    }
    if (row == ClusterRowPictographicJoiner && after == ClusterPictographic) {
        return false;  // GB11
    }
    if (row == ClusterRegionalIndicator && after == ClusterRegionalIndicator) {
        return false;  // GB12, GB13: an RI that begins a pair
    }
    return true;  // GB999
}

constexpr unsigned char row_after(unsigned int row, ClusterClass after)
{
    const bool in_emoji = row == ClusterPictographic || row == ClusterRowPictographicExtend;
    if (in_emoji && after == ClusterExtend) {
        return ClusterRowPictographicExtend;
    }
    if (in_emoji && after == ClusterZWJ) {
        return ClusterRowPictographicJoiner;
    }
    if (row == ClusterRegionalIndicator && after == ClusterRegionalIndicator) {
        return ClusterRowSecondIndicator;
    }
    return after;
}

constexpr ClusterStepTable make_cluster_steps()
{
    ClusterStepTable table{};
    for (unsigned int row = 0; row < CLUSTER_ROW_COUNT; ++row) {
        for (unsigned int after = 0; after < CLUSTER_CLASS_COUNT; ++after) {
            const auto after_class = static_cast<ClusterClass>(after);
            table.steps[row][after] = {decide(row, after_class), row_after(row, after_class)};
        }
    }
    return table;
}

}  // namespace

constexpr ClusterStepTable CLUSTER_STEPS = make_cluster_steps();

namespace {

// The wrap steps the engine over the first and the last of a run of
// letters, ideographs or blanks alone (wrap.cpp): after any character, one
// of class Other stands in its row, and from there one of Other after it
// begins a cluster of its own.
constexpr bool others_step_as_their_last()
{
    for (unsigned int row = 0; row < CLUSTER_ROW_COUNT; ++row) {
        if (CLUSTER_STEPS.steps[row][ClusterOther].next_row != ClusterOther) {
            return false;
        }
    }
    return CLUSTER_STEPS.steps[ClusterOther][ClusterOther].boundary;
}
static_assert(others_step_as_their_last(), "a run of characters of class Other steps as its last character");

}  // namespace
