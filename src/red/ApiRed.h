#pragma once
// What the network library exports to the code that links it (the checker, the tests).
#define ZERIVA_RED_API __attribute__((visibility("default")))
