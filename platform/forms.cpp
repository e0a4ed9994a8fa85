#include "platform/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <vector>

namespace tarnex::platform {

namespace {
// Every modal loop that is running, innermost last.
std::vector<QEventLoop*>& runningLoops() {
  static std::vector<QEventLoop*> loops;
  return loops;
}
bool g_ending = false;
}  // namespace

FormWindow::FormWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

bool FormWindow::event(QEvent* e) {
  if (!detached && onEvent && onEvent(e)) return true;
  return QWidget::event(e);
}

void FormWindow::closeEvent(QCloseEvent* e) {
  // The form decides; the window never closes itself.
  e->ignore();
  if (!detached && onCloseRequest) onCloseRequest();
}

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() {
  if (window_) delete window_.data();
}

void Form::Load() {
  if (IsLoaded()) return;
  std::unique_ptr<FormWindow> w = CreateWindow();
  w->setObjectName(QString::fromStdString(name_));
  w->onCloseRequest = [this] { RequestClose(); };
  window_ = w.release();
  Form_Load();
}

void Form::Show(bool modal) {
  if (g_ending) return;
  Load();
  if (!IsLoaded()) return;
  if (modal) window_->setWindowModality(Qt::ApplicationModal);
  const QPointer<QWidget> activeBefore = QApplication::activeWindow();
  ShowWindow(*window_);
  if (!modal) return;
  QEventLoop loop;
  modalLoop_ = &loop;
  runningLoops().push_back(&loop);
  while (IsLoaded() && !g_ending) loop.exec();
  std::erase(runningLoops(), &loop);
  modalLoop_ = nullptr;
  // As when a modal window closes on the system: the window it was shown over is active again.
  if (activeBefore && activeBefore->isVisible() && !g_ending) activeBefore->activateWindow();
}

void Form::Unload() {
  if (!IsLoaded()) return;
  Integer Cancel = 0;
  Form_Unload(Cancel);
  if (Cancel != 0 || !IsLoaded()) return;
  destroyWindow();
}

void Form::Discard() {
  if (IsLoaded()) destroyWindow();
}

void Form::destroyWindow() {
  ControlsDestroyed();
  FormWindow* w = window_.data();
  window_.clear();
  // Cut the window off from the form first, so that nothing of it reaches a handler again.
  // (The handlers themselves stay: one of them may be running right now.)
  w->detached = true;
  w->setEnabled(false);
  w->hide();
  QCoreApplication::removePostedEvents(w);
  // The window may be the receiver of the event being handled: it is freed once that
  // event's delivery has finished.
  w->deleteLater();
  if (modalLoop_) modalLoop_->quit();
}

bool Form::ProgramEnding() { return g_ending; }
void Form::ResetProgramEndForTests() { g_ending = false; }

void Form::QuitAllModalLoops() {
  g_ending = true;
  for (QEventLoop* loop : runningLoops()) loop->quit();
}

}  // namespace tarnex::platform
