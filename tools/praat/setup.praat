# setup.praat of plugin_curvoro: adds the curvoro scripts to Praat's
# menus (New > curvoro, and Open > Read curvoro fits table...). Praat runs it
# at start from a folder plugin_curvoro in its preferences folder.
Add menu command: "Objects", "New", "curvoro", "", 0, ""
Add menu command: "Objects", "New", "Extract curvoro runs from a folder...", "curvoro", 1, "curvoro-extract-folder.praat"
Add menu command: "Objects", "New", "Extract curvoro runs from a sound...", "curvoro", 1, "curvoro-extract.praat"
Add menu command: "Objects", "New", "Resynthesize with curvoro fits...", "curvoro", 1, "curvoro-resynthesize.praat"
Add menu command: "Objects", "Open", "Read curvoro fits table...", "", 0, "curvoro-collect.praat"
