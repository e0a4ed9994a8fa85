#pragma once
// The version box: the product's title, version and date, where to find other screen savers,
// the beta testers and a line of thanks, and an OK button that closes it. Every text is a
// fixed caption; the box reads and writes nothing.
#include <memory>

#include "dialogs/frmsetup.h"
#include "platform/forms.h"

namespace tarnex {

class frmVersion : public platform::Form {
 public:
  frmVersion();
  ~frmVersion() override;

  // Unloads this form, the instance the handler runs in.
  void btnVersionOKbutton_Click();

  // The controls while the form is loaded (nullptr otherwise), bottom of the stack first.
  Label* Label1 = nullptr;
  Label* Label2 = nullptr;
  Label* Label3 = nullptr;
  Label* Label4 = nullptr;
  Label* Label5 = nullptr;
  Label* Label6 = nullptr;
  Label* Label7 = nullptr;
  Label* Label8 = nullptr;
  Label* Label9 = nullptr;
  Label* Label10 = nullptr;
  Label* Label11 = nullptr;
  Label* Label12 = nullptr;
  CommandButton* btnVersionOKbutton = nullptr;

 protected:
  std::unique_ptr<platform::FormWindow> CreateWindow() override;
  void ShowWindow(platform::FormWindow& w) override;
  void ControlsDestroyed() override;
};

}  // namespace tarnex
