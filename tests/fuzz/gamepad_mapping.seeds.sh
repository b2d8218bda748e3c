#!/usr/bin/env bash
# Writes a few mapping database seeds into DIR: lines in the public mapping
# format with buttons, hats, split and inverted axes, comments, CR LF line
# ends and a line without its second comma.
set -euo pipefail
dir=${1:?usage: gamepad_mapping.seeds.sh DIR}
mkdir -p "$dir"
printf '%s\n' \
  '# Linux' \
  '03000000c82d00000090000011010000,8BitDo FC30 Pro,a:b0,b:b1,back:b10,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,leftshoulder:b6,leftstick:b13,lefttrigger:a4,leftx:a0,lefty:a1,rightshoulder:b7,rightstick:b14,righttrigger:a5,rightx:a2,righty:a3,start:b11,x:b3,y:b4,hint:SDL_GAMECONTROLLER_USE_BUTTON_LABELS:=1,platform:Linux' \
  > "$dir/plain.txt"
printf '%s\r\n' \
  'xxxx,Pad,a:b0,leftx:a0,lefty:a1~,platform:Windows' \
  'wwww,Split,+leftx:b3,-leftx:b2,+lefty:+a1,-lefty:-a1,lefttrigger:+a2,righty:a12~' \
  'zzzz no second comma' \
  'wwww,Broken,a:b1,nocolon,b:b2,x:q7,y:' \
  > "$dir/mixed.txt"
