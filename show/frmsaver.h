#pragma once
// The show form: a borderless black window over the whole screen that holds the thirty
// pictures and the chain of timers that shows and hides them, until the user acts.
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/forms.h"
#include "show/layout.h"
#include "show/pictureset.h"
#include "show/sequencer.h"
#include "startup/module.h"

namespace tarnex {

// An image control: an unscaled, opaque bitmap in a box of exactly its size. While visible
// it takes every mouse event that falls on it and drops it; it never takes the focus.
// Hidden, it draws nothing and lets every event through to what lies beneath. Showing or
// hiding it only repaints its box: the widget itself stays in place, so a change of
// visibility costs no more than that repaint.
class PictureBox : public QWidget {
 public:
  PictureBox(QWidget* parent, QPixmap pixmap, double twipsPerPixel);

  Single Left() const { return left_; }
  Single Top() const { return top_; }
  void SetLeft(Single twips);
  void SetTop(Single twips);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QPixmap pixmap_;
  double twipsPerPixel_;
  Single left_ = 0;
  Single top_ = 0;
  bool visible_ = false;
};

class frmSaver : public platform::Form, private ShowStage, private PicturePositions {
 public:
  using TimerFactory = std::function<std::unique_ptr<StepTimer>()>;
  frmSaver(Module& module, TimerFactory makeTimer);
  ~frmSaver() override;

  // The form's own variables: 0 when the form is created, kept for the whole run.
  Integer SoundOn = 0;
  Integer ShotCount = 0;
  Integer GrellCount = 0;

  // Handlers of the form's own events.
  void Form_KeyPress(Integer& KeyAscii);
  void Form_MouseDown(Integer& Button, Integer& Shift, Single& X, Single& Y);
  void Form_MouseMove(Integer& Button, Integer& Shift, Single& X, Single& Y);
  void Form_Unload(Integer& Cancel) override;
  void Form_Load() override;

  // The controls, while the form is loaded (nullptr otherwise).
  PictureBox* Picture(Pic p) const { return pictures_[static_cast<std::size_t>(p)]; }
  Sequencer* Chain() const { return chain_.get(); }
  StepTimer* ChainTimer() const { return timer_.get(); }
  double TwipsPerPixel() const { return twipsPerPixel_; }

 protected:
  std::unique_ptr<platform::FormWindow> CreateWindow() override;
  void ShowWindow(platform::FormWindow& w) override;
  void ControlsDestroyed() override;

 private:
  bool onWindowEvent(QEvent* e);
  bool overVisiblePicture(QPointF pos) const;

  // ShowStage
  void SetVisible(Pic p, bool visible) override;
  void SoundStep(std::string_view soundName) override;
  // PicturePositions
  Single Left(Pic p) const override { return Picture(p)->Left(); }
  Single Top(Pic p) const override { return Picture(p)->Top(); }
  void SetLeft(Pic p, Single twips) override { Picture(p)->SetLeft(twips); }
  void SetTop(Pic p, Single twips) override { Picture(p)->SetTop(twips); }

  Module& module_;
  TimerFactory makeTimer_;
  double twipsPerPixel_ = 15;
  std::array<PictureBox*, kPictureCount> pictures_{};
  std::unique_ptr<StepTimer> timer_;
  std::unique_ptr<Sequencer> chain_;
};

}  // namespace tarnex
