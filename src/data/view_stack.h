#pragma once
#include <string>
#include <vector>

namespace velmora {

struct AxisRange {
  double min = 0;
  double max = 0;
};

// The axes of a chart as the zoom history sees them: four fixed axes and the custom ones.
class ViewStackChart {
 public:
  enum class Axis { Left, Right, Bottom, Top };
  virtual ~ViewStackChart() = default;
  virtual AxisRange GetRange(Axis axis) const = 0;
  // Leaves the axis with a fixed range.
  virtual void SetRange(Axis axis, AxisRange range) = 0;
  virtual int CustomAxisCount() const = 0;
  virtual AxisRange GetCustomRange(int index) const = 0;
  virtual void SetCustomRange(int index, AxisRange range) = 0;
};

// Zoom history of a chart: per view the visible range of every axis. Slot FViewIndex - 1 is
// the current view; slots FViewIndex .. FMaxIndex - 1 are the views "Zoom In" returns to.
class TViewStack {
 public:
  explicit TViewStack(ViewStackChart& chart);

  void PushView();
  void PopView(int n);
  // Records the first view once the chart shows data.
  void RefreshView();
  bool CanZoomIn() const { return FViewIndex < FMaxIndex; }
  bool CanZoomOut() const { return FViewIndex > 1; }
  int GetViewIndex() const { return FViewIndex; }
  void ResetViewIndex() { FViewIndex = 0; }
  std::string DumpStatus() const;
  int SlotCount() const { return static_cast<int>(FLeftMinStack.size()); }

 private:
  void InitStacks();
  void ResizeStacks();

  std::vector<double> FLeftMinStack, FLeftMaxStack;
  std::vector<double> FRightMinStack, FRightMaxStack;
  std::vector<double> FBottomMinStack, FBottomMaxStack;
  std::vector<double> FTopMaxStack, FTopMinStack;
  std::vector<std::vector<double>> FCustomMinStack, FCustomMaxStack;
  int FViewIndex = 0;
  int FMaxIndex = 0;
  ViewStackChart& FChart;
};

}  // namespace velmora
