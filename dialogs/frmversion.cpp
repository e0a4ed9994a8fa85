/*
 * Builds a fixed-size information window of twelve labels and a button, laid out in twips and
 * scaled to pixels as the window is made. The base form calls CreateWindow when it loads,
 * ShowWindow at a show and ControlsDestroyed just before it lets the window go. The control
 * pointers are borrowed from the window and hold good only from CreateWindow until
 * ControlsDestroyed. The button's click unloads the form, which also ends a modal show.
 */
#include "dialogs/frmversion.h"

#include "assets/assets.h"
#include "platform/screen.h"

namespace tarnex {

frmVersion::frmVersion() : Form("frmVersion") {}

// The base destructor deletes a window that is still open but calls no hook, so the pointers are
// cleared here.
frmVersion::~frmVersion() { ControlsDestroyed(); }

std::unique_ptr<platform::FormWindow> frmVersion::CreateWindow() {
  const double tpp = platform::Screen().twipsPerPixel;
  const auto box = [tpp](int left, int top, int width, int height) {
    return TwipsBox(left, top, width, height, tpp);
  };
  // The same place at every opening, wherever the setup dialog is.
  auto w =
      FixedDialogWindow(QStringLiteral("Version-Info"), assets::versionIcon(), box(1875, 2070, 4050, 5070));

  // Takes the member pointer by reference and fills it, so a label's setFont must come after its
  // call.
  const auto label = [&](Label*& control, const char* name, const QString& caption, Qt::Alignment alignment,
                         QRect geometry) {
    control = new Label(w.get(), caption, alignment);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
  };
  // Made bottom of the stack first: each control lies above those made before it.
  label(Label1, "Label1", QStringLiteral("TARNEX"), Qt::AlignHCenter, box(120, 120, 3855, 495));
  Label1->setFont(DesignFont("Arial", 20.25, true));
  label(Label2, "Label2", QStringLiteral("Screen Saver Version 1.0"), Qt::AlignHCenter,
        box(120, 960, 3855, 255));
  label(Label3, "Label3", QStringLiteral("Picture"), Qt::AlignHCenter, box(120, 600, 3855, 375));
  Label3->setFont(DesignFont("Arial", 12, true));
  label(Label4, "Label4", QStringLiteral("Download other Screen Savers at :"), Qt::AlignHCenter,
        box(120, 1440, 3855, 375));
  Label4->setFont(DesignFont("Arial", 9, false, true));
  label(Label5, "Label5", QStringLiteral("http://www.example.com/screensavers/"), Qt::AlignHCenter,
        box(120, 1800, 3855, 255));
  label(Label6, "Label6", QStringLiteral("Jana Novak, for her kind assistance"), Qt::AlignLeft,
        box(120, 3840, 3855, 255));
  Label6->setFont(DesignFont("Arial", 9.75));
  label(Label7, "Label7", QStringLiteral("Beta Test by :"), Qt::AlignLeft, box(120, 2280, 3855, 255));
  Label7->setFont(DesignFont("Arial", 8.25, false, true));
  // Three rows: each name is too wide to share its line with the next one, and so is each
  // country, so the three labels break onto the same three lines.
  label(Label8, "Label8", QStringLiteral("Ines Moreau Lars Berglund Paul Kramer"), Qt::AlignLeft,
        box(120, 2640, 1095, 735));
  Label8->setFont(DesignFont("Arial", 8.25));
  // Shares top 2640 and height 735 with its neighbours to keep the rows level; Label8 ends at 120
  // + 1095 = 1215, left of this column's 1320.
  label(Label9, "Label9", QStringLiteral("-   -  -   "), Qt::AlignLeft, box(1320, 2640, 135, 735));
  label(Label10, "Label10", QStringLiteral("France Sweden Canada"), Qt::AlignLeft, box(1680, 2640, 735, 735));
  label(Label11, "Label11", QStringLiteral("Many thanks to :"), Qt::AlignLeft, box(120, 3480, 1215, 255));
  Label11->setFont(DesignFont("Arial", 8.25, false, true));
  label(Label12, "Label12", QStringLiteral("Date : 02 December 1996"), Qt::AlignLeft,
        box(120, 4680, 1935, 255));

  btnVersionOKbutton = new CommandButton(w.get(), QStringLiteral("OK"));
  btnVersionOKbutton->setObjectName(QStringLiteral("btnVersionOKbutton"));
  btnVersionOKbutton->setGeometry(box(2760, 4440, 1215, 495));
  // The button is the context object, so the connection ends with it; the form captured here
  // outlives its window.
  QObject::connect(btnVersionOKbutton, &QPushButton::clicked, btnVersionOKbutton,
                   [this] { btnVersionOKbutton_Click(); });
  return w;
}

void frmVersion::ShowWindow(platform::FormWindow& w) {
  w.show();
  w.activateWindow();
  FocusFirstInTabOrder(w);
}

void frmVersion::ControlsDestroyed() {
  Label1 = Label2 = Label3 = Label4 = Label5 = Label6 = nullptr;
  Label7 = Label8 = Label9 = Label10 = Label11 = Label12 = nullptr;
  btnVersionOKbutton = nullptr;
}

// Runs inside the button's own signal, which works because Unload hides the window and leaves its
// deletion to the event loop.
void frmVersion::btnVersionOKbutton_Click() { Unload(); }

}  // namespace tarnex
