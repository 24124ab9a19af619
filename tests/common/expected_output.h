// The bytes a run is expected to write, spelled out as the tests expect them.
#pragma once

#include <string>

const std::string BANNER =
    "\n"
    "\x03"
    "1Quimbo Quotes - Copyright the quimbo authors - "
    "\x03"
    "3Made by the quimbo authors.\n"
    "\n";
const std::string LINE = {'\x03', '2'};
const std::string CLOSING = {'\x03', '0', '\n', '\n'};
