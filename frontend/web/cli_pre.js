// node's own fetch cannot read a file path: hand the glue the wasm bytes.
Module["wasmBinary"] = require("fs").readFileSync(require("path").join(__dirname, "numtrail_cli.wasm"));
