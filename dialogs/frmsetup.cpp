// The setup dialog.
