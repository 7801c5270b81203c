// Wireless serial module page through its real dialog: not built yet.
