// Flash UUID page through its real dialog: not built yet.
