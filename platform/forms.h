#pragma once
// Forms on Qt Widgets. A form is one instance, addressed by its name, that outlives its
// window: loading builds the window and its controls afresh in their design state and runs
// Form_Load; unloading runs Form_Unload and then destroys window and controls, so nothing
// of them survives but the form's own variables. A modal show is a nested event loop that
// returns once the form has been unloaded.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "startup/basic.h"

class QEventLoop;

namespace tarnex::platform {

// The top-level window of a form. Events reach the form through onEvent while the window
// belongs to it; once the form lets go of the window, nothing more reaches the form.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(Qt::WindowFlags flags = Qt::Window);
  // Returns true when the form has handled the event.
  std::function<bool(QEvent*)> onEvent;
  // A close request (close box, window menu, the system).
  std::function<void()> onCloseRequest;
  // Set when the form has let go of the window: from then on no event reaches the form.
  bool detached = false;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
};

class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }
  bool IsLoaded() const { return window_ != nullptr; }
  FormWindow* Window() const { return window_.data(); }

  // Loads the form unless it is loaded: builds the window and controls, then Form_Load.
  void Load();
  // Loads the form if needed and shows it. A modal show runs the event loop until the form
  // has been unloaded (or the program ends) and keeps input away from every other window.
  void Show(bool modal = true);
  // Runs Form_Unload; unless it sets Cancel, hides the window and destroys it with every
  // control before returning. Events still queued for the window are never delivered.
  void Unload();
  // Destroys window and controls without running Form_Unload (the end of the program).
  void Discard();
  // A close request from the system or the title bar: an unload.
  void RequestClose() { Unload(); }

  // Called when any form's modal show should return at once (the end of the program).
  static void QuitAllModalLoops();
  // True once the program has begun to end: no form shows again.
  static bool ProgramEnding();
  // Lets a test process run a second program after the first one ended.
  static void ResetProgramEndForTests();

 protected:
  // Builds the window and every control in their design state.
  virtual std::unique_ptr<FormWindow> CreateWindow() = 0;
  // Makes the built window appear (normal, full-screen ...).
  virtual void ShowWindow(FormWindow& w) { w.show(); }
  virtual void Form_Load() {}
  virtual void Form_Unload(Integer& Cancel) { (void)Cancel; }
  // The window and its controls are about to go: drop every pointer to them.
  virtual void ControlsDestroyed() {}

 private:
  void destroyWindow();

  std::string name_;
  QPointer<FormWindow> window_;
  QEventLoop* modalLoop_ = nullptr;
};

}  // namespace tarnex::platform
