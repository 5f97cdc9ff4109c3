/*
 * Keeps a chart's zoom history as parallel arrays, one pair of minimum and maximum per axis, all
 * indexed by the same slot. PushView copies the chart's ranges into slot FViewIndex and advances
 * it; PopView writes a stored slot back to the chart and makes it current. FViewIndex counts the
 * views up to the current one and FMaxIndex those that can be reached, so zooming back leaves the
 * later views in place until the next push.
 */
#include "data/view_stack.h"

#include <algorithm>
#include <cstdio>

namespace velmora {
namespace {

constexpr int kInitialSlots = 5;
constexpr int kGrowSlots = 4;

}  // namespace

TViewStack::TViewStack(ViewStackChart& chart) : FChart(chart) { InitStacks(); }

void TViewStack::InitStacks() {
  const auto slots = static_cast<size_t>(kInitialSlots);
  // A negative count would turn into a huge size when cast to size_t.
  const auto customs = static_cast<size_t>(std::max(0, FChart.CustomAxisCount()));
  for (auto* stack : {&FLeftMinStack, &FLeftMaxStack, &FRightMinStack, &FRightMaxStack, &FBottomMinStack,
                      &FBottomMaxStack, &FTopMaxStack, &FTopMinStack})
    stack->assign(slots, 0.0);
  FCustomMinStack.assign(slots, std::vector<double>(customs, 0.0));
  FCustomMaxStack.assign(slots, std::vector<double>(customs, 0.0));
  FViewIndex = 0;
  FMaxIndex = 0;
}

void TViewStack::ResizeStacks() {
  // Grows only when the next push has no slot left: 5 slots become 9, then 13.
  if (FViewIndex != SlotCount()) return;
  const auto slots = static_cast<size_t>(SlotCount() + kGrowSlots);
  const auto customs = static_cast<size_t>(std::max(0, FChart.CustomAxisCount()));
  for (auto* stack : {&FLeftMinStack, &FLeftMaxStack, &FRightMinStack, &FRightMaxStack, &FBottomMinStack,
                      &FBottomMaxStack, &FTopMaxStack, &FTopMinStack})
    stack->resize(slots, 0.0);
  // Existing rows keep their length and new ones take the present axis count, so rows can differ
  // in length. PushView and PopView therefore limit their loops by the row's own size.
  FCustomMinStack.resize(slots, std::vector<double>(customs, 0.0));
  FCustomMaxStack.resize(slots, std::vector<double>(customs, 0.0));
}

void TViewStack::PushView() {
  ResizeStacks();
  const auto slot = static_cast<size_t>(FViewIndex);
  using Axis = ViewStackChart::Axis;
  const AxisRange left = FChart.GetRange(Axis::Left), right = FChart.GetRange(Axis::Right);
  const AxisRange bottom = FChart.GetRange(Axis::Bottom), top = FChart.GetRange(Axis::Top);
  FLeftMinStack[slot] = left.min, FLeftMaxStack[slot] = left.max;
  FRightMinStack[slot] = right.min, FRightMaxStack[slot] = right.max;
  FBottomMinStack[slot] = bottom.min, FBottomMaxStack[slot] = bottom.max;
  FTopMinStack[slot] = top.min, FTopMaxStack[slot] = top.max;
  // A chart that gained custom axes after the stack was made keeps them out of the history.
  auto& mins = FCustomMinStack[slot];
  auto& maxs = FCustomMaxStack[slot];
  const int customs = std::min(FChart.CustomAxisCount(), static_cast<int>(mins.size()));
  for (int i = 0; i < customs; ++i) {
    const AxisRange r = FChart.GetCustomRange(i);
    mins[static_cast<size_t>(i)] = r.min;
    maxs[static_cast<size_t>(i)] = r.max;
  }
  ++FViewIndex;
  // Drops the views ahead. With FViewIndex 2 and FMaxIndex 4, a push fills slot 2 and sets both to
  // 3, so the old slot 3 can't be reached.
  FMaxIndex = FViewIndex;
}

void TViewStack::PopView(int n) {
  // Slots from FMaxIndex on hold zeros or dropped views, so they are refused and the chart stays
  // as it is.
  if (n < 0 || n >= FMaxIndex) return;
  const auto slot = static_cast<size_t>(n);
  using Axis = ViewStackChart::Axis;
  FChart.SetRange(Axis::Left, {FLeftMinStack[slot], FLeftMaxStack[slot]});
  FChart.SetRange(Axis::Right, {FRightMinStack[slot], FRightMaxStack[slot]});
  FChart.SetRange(Axis::Bottom, {FBottomMinStack[slot], FBottomMaxStack[slot]});
  FChart.SetRange(Axis::Top, {FTopMinStack[slot], FTopMaxStack[slot]});
  const auto& mins = FCustomMinStack[slot];
  const auto& maxs = FCustomMaxStack[slot];
  const int customs = std::min(FChart.CustomAxisCount(), static_cast<int>(mins.size()));
  for (int i = 0; i < customs; ++i)
    FChart.SetCustomRange(i, {mins[static_cast<size_t>(i)], maxs[static_cast<size_t>(i)]});
  FViewIndex = n + 1;
}

void TViewStack::RefreshView() {
  // Further calls do nothing once a view is recorded; after ResetViewIndex the next one starts
  // again at slot 0.
  if (FViewIndex == 0 && FChart.GetRange(ViewStackChart::Axis::Bottom).max > 0) PushView();
}

std::string TViewStack::DumpStatus() const {
  std::string text = "ind: " + std::to_string(FViewIndex) + " -" + "LeftMin: (";
  for (int i = 0; i < FViewIndex; ++i) {
    char buffer[32];
    // %g writes six significant digits, so any double fits the buffer with room to spare.
    std::snprintf(buffer, sizeof buffer, "%g", FLeftMinStack[static_cast<size_t>(i)]);
    text += buffer;
  }
  return text + ")";
}

}  // namespace velmora
