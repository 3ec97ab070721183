#pragma once

// Creates the sixteen windows in order, Form1 first; each creation handler runs before the next
// window is built. The desktop's menu must exist before the quick bar, which uses it.
void CreateWindowSet();
