// How long a test of windows waits for what it checks: a window manager or
// a compositor on a machine with every core busy may take seconds to
// answer. The one allowance of every such wait that must end in success.
#pragma once

constexpr int kEsperaMs = 10000;
