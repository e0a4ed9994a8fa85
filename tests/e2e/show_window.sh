#!/usr/bin/env bash
# "/s" covers the screen with one borderless black window and hides the pointer while the
# show runs; the pointer is back once the program has ended.
source "$(dirname "$0")/lib.sh"
e2e_setup
write_setting '2\r\n'

xdotool mousemove 1500 900
start_saver P /s
check "the show window is mapped" wait_window W "$P" 20

geometry_covers_screen() {
  local info
  info=$(xwininfo -id "$W")
  grep -q 'Absolute upper-left X:  0$' <<<"$info" && grep -q 'Absolute upper-left Y:  0$' <<<"$info" &&
    grep -q 'Width: 1920$' <<<"$info" && grep -q 'Height: 1080$' <<<"$info" || {
    echo "$info" | grep -E 'Absolute|Width|Height' | sed 's/^/    /'
    return 1
  }
}
# The window asks for no decorations at all (the Motif hints' decorations field is 0) and
# shows no title.
borderless() {
  local hints flags decorations
  hints=$(xprop -id "$W" _MOTIF_WM_HINTS)
  IFS=', ' read -r flags _ decorations _ <<<"${hints#*= }"
  [[ "$flags" == 0x* && "$decorations" == 0x* ]] && (((flags & 2) != 0 && decorations == 0)) || {
    echo "    $hints"
    return 1
  }
}
untitled() {
  local name
  name=$(xprop -id "$W" _NET_WM_NAME WM_NAME)
  ! grep -q '= "[^"]' <<<"$name" || {
    echo "$name" | sed 's/^/    /'
    return 1
  }
}
black_background() {
  local px
  px=$(import -window root -crop 1x1+1700+1000 -depth 8 txt:- | tail -n 1)
  [[ "$px" == *"#000000"* ]] || {
    echo "    $px"
    return 1
  }
}
if [[ -n "$W" ]]; then
  check "the window covers the screen: 0,0 1920x1080" geometry_covers_screen
  check "the window has no frame and no title bar" borderless
  check "the window has no title" untitled
  check "the background is black" black_background
  check "the pointer is hidden while the show runs" pointer_is hidden
  sleep 1
  check "the pointer stays hidden" pointer_is hidden
fi
xdotool key a
check "a key ends the program, status 0" ends_with_status "$P" 15 0
check "the pointer is visible again" pointer_is visible
e2e_finish
