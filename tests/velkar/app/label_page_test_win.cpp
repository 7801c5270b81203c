// Label page through its real dialog: not built yet.
