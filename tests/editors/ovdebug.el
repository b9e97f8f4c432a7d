;; Emacs with dap-mode: ovdebug for Orvane files (*.ov). `dap-debug' with
;; the template below launches the file of the current buffer; ovdebug is
;; found on PATH, and the orvane.cnf beside it names the interpreter.
(require 'dap-mode)
(dap-register-debug-provider
 "orvane"
 (lambda (conf)
   (plist-put conf :dap-server-path '("ovdebug"))
   conf))
(dap-register-debug-template
 "Orvane: launch the current file"
 (list :type "orvane"
       :request "launch"
       :name "Orvane"
       :program "${file}"))
