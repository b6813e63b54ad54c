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
//   VTX_SCREENSHOT_CLOSE=<way>         instead of quitting after the picture, close the program
//                                      as a user would, and let it end by itself:
//                                        button  clicks "Close"
//                                        exit    chooses File > Exit
//                                        window  asks the window to close (its close box)
//                                        none    nothing: the caller closes the window from
//                                                outside (WM_DELETE_WINDOW) once the picture
//                                                exists
//                                        read    clicks "Close" while the selected unit is
//                                                still being read (no picture)
//                                        apply   once read, types a new location, clicks
//                                                "Apply" and then "Close" while Apply waits
//                                                for the unit's answer (no picture)
//                                        reset   as apply, but closes the window while the
//                                                reset's wait window is up (no picture)
//                                        multiple  in multiple configuration, types a new
//                                                location for every listed unit, applies it
//                                                and closes the window while the multiple-
//                                                configuration window serves the units (no
//                                                picture; no unit is selected first)
// Returns whether the hook is armed.
bool armScreenshotHook(TMainSnmpManagerForm& form);
