#pragma once

class TMainSnmpManagerForm;

// A demo and test hook, driven by environment variables; nothing happens without them.
//   VTX_SCREENSHOT=<file.png>          once start-up (with its local discovery) is over, save a
//                                      picture of the main window to the file and quit (exit
//                                      code 0, or 2 when the file could not be written)
//   VTX_SCREENSHOT_MODE=<item>         first trigger that item of the "Mode" menu ("Cell" or
//                                      "Normal")
//   VTX_SCREENSHOT_SELECT=<address>    first select that unit in the unit grid, as a click on its
//                                      row does, and let the read finish (exit code 3 when the
//                                      grid does not list it)
//   VTX_SCREENSHOT_PAGE=<page>[,<page>] then bring those pages (object names; an outer page
//                                      before its inner one) to front
//   VTX_SCREENSHOT_GRAPH=<counter>     then open a graph of that counter display (object name, as
//                                      a drop on the graph icon does); its picture goes beside
//                                      the window's as <file>-graph.png (exit code 4 when there
//                                      is no such display)
//   VTX_SCREENSHOT_WAIT_MS=<ms>        then let the window run that long before the picture, so
//                                      the pages in front poll their unit and graphs draw
// Returns whether the hook is armed.
bool armScreenshotHook(TMainSnmpManagerForm& form);
