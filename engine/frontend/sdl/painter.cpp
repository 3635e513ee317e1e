// The SDL painter lives here (work in progress).
