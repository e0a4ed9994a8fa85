// The version box.
