#pragma once
// The setup dialog: sound on or off, Ok to save the choice and end, Test to save it and run
// the show over the dialog, Info to open the version box. Also the control kinds that both
// dialogs are built from.
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QWidget>
#include <memory>

#include "assets/assets.h"
#include "platform/forms.h"
#include "startup/module.h"

namespace tarnex {

// ---- The dialogs' control kinds -------------------------------------------------------

// A box given in twips as a box in pixels. Each edge is rounded to the nearest pixel on its
// own, so two boxes that share an edge in twips share it in pixels at any resolution.
QRect TwipsBox(int left, int top, int width, int height, double twipsPerPixel);

// A font of a dialog's design: the face, the exact size in points (8.25, not 8), the weight
// (bold 700 or normal 400) and the underline, everything else normal.
QFont DesignFont(const char* face, double points, bool bold = false, bool underline = false);

// The dialogs' default font, used by every control that has no font of its own. One line of
// it fits a row of 255 twips (17 pixels), a dash fits the 135-twip column of the version
// box but a dash, blanks and a dash do not; at 8.25 points its lines lie exactly on the lines
// of the design's "Arial" 8.25 point labels (the same face behind both names).
QFont DialogFont();

// The images of an ICO file as one icon, every size in it.
QIcon IconFromIco(assets::Bytes ico);
// A dialog window with a fixed border, a title bar with the close box alone, the caption,
// the icon and the dialogs' font, its client area at `client` (pixels on the screen).
std::unique_ptr<platform::FormWindow> FixedDialogWindow(const QString& caption, assets::Bytes icon,
                                                        QRect client);

// Gives the focus to the first control in the window's tab order that can take it, as a
// form does when it opens.
void FocusFirstInTabOrder(QWidget& window);

// A label: a fixed box that never sizes itself to its caption; the caption is plain text,
// broken into lines at blanks to fit the width, and the box is drawn opaque in the form's
// background colour over whatever lies beneath it. It takes no focus and has no access key.
class Label : public QLabel {
 public:
  Label(QWidget* parent, const QString& caption, Qt::Alignment alignment);
};

// A frame: a plain box, opaque like the form, that holds no control.
class Frame : public QFrame {
 public:
  explicit Frame(QWidget* parent);
};

// An option button. The option buttons with the same form as their parent make one group:
// selecting one deselects the others. Value is True while selected and False otherwise.
class OptionButton : public QRadioButton {
 public:
  OptionButton(QWidget* parent, const QString& caption);
  Integer Value() const { return isChecked() ? True : False; }
  void SetValue(Integer value) { setChecked(value != False); }
};

// A command button that is never the form's default or cancel button: Enter and Escape
// press nothing; a click, Space while it has the focus, or its access key press it.
class CommandButton : public QPushButton {
 public:
  CommandButton(QWidget* parent, const QString& caption);
};

// An image control that stretches its picture to fill its box, across and down each on
// its own, so the proportions follow the box. It takes no focus.
class Image : public QWidget {
 public:
  Image(QWidget* parent, QPixmap picture);
  const QPixmap& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QPixmap picture_;
};

// ---- The setup dialog -----------------------------------------------------------------

class frmSetup : public platform::Form {
 public:
  // module: the settings file and the program-wide state; host: the forms by name and the
  // program end.
  frmSetup(Module& module, ProgramHost& host);
  ~frmSetup() override;

  // Handlers, one per event that has one.
  void Form_Load() override;
  void btnClose_Click();
  void btnTest_Click();
  void Command1_Click();

  // The controls while the form is loaded (nullptr otherwise), bottom of the stack first.
  Label* Label2 = nullptr;
  Label* Label3 = nullptr;
  Label* Label4 = nullptr;
  Image* Image1 = nullptr;
  Frame* Frame1 = nullptr;
  OptionButton* lOption = nullptr;
  OptionButton* kOption = nullptr;
  CommandButton* btnTest = nullptr;
  CommandButton* btnClose = nullptr;
  CommandButton* Command1 = nullptr;

 protected:
  std::unique_ptr<platform::FormWindow> CreateWindow() override;
  void ShowWindow(platform::FormWindow& w) override;
  void ControlsDestroyed() override;

 private:
  Module& module_;
  ProgramHost& host_;
};

}  // namespace tarnex
