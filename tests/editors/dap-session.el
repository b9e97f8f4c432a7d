;;; dap-session.el --- drives dap-mode against ovdebug in batch mode  -*- lexical-binding: t -*-
;; Loads the configuration the README shows (ovdebug.el), visits cart.ov of
;; a copy of the fixture, sets a breakpoint from its buffer and debugs it
;; twice through dap-mode's own commands: once as dap-mode asks by default
;; (the adapter has the interpreter started in an Emacs terminal through
;; "runInTerminal"), once from a client that does not offer that (the
;; adapter starts the interpreter itself). Each time: the stop at the
;; breakpoint, the stack, an evaluate, a step, continue to the script's
;; output, how the interpreter ended and the "terminated" event, and the
;; adapter's own exit with status 0 at the end of its input. Then once more
;; in a terminal, ended at the stop with dap-mode's disconnect: dap-mode
;; names no process in its answer to "runInTerminal", and the adapter, which
;; has none to end, closes its link, says "terminated" and exits at once,
;; well before it would give up waiting for a link to close. Then in a
;; terminal that dap-mode refuses to start: after its wait for the
;; interpreter, the adapter's failure names the refusal and dap-mode's
;; message. Every wait has a deadline; a failure prints what was seen and
;; ends Emacs with status 1.
;;   emacs --batch -l dap-session.el <config> <cart.ov>
(require 'cl-lib)
(require 'subr-x)

(load (expand-file-name "editor-checks.el" (file-name-directory load-file-name)) nil t)
(setq ovt-name "emacs dap"
      ovt-deadline 15)
(defconst ovt-template "Orvane: launch the current file")

(defvar ovt-evaluated nil "The results `dap-eval' showed, newest first.")
(defvar ovt-terminals 0 "How often the adapter had the interpreter started in a terminal.")
(defvar ovt-terminal nil "The buffer of the last terminal dap-mode made.")
(defvar ovt-adapter nil "The adapter's process of the running session.")
(defvar ovt-terminated 0 "How many \"terminated\" events the adapters sent.")
(defvar ovt-ends nil
  "What the adapters did at their end, newest first: (SESSION . terminated)
for each \"terminated\" event, (SESSION . exited) when Emacs ran the
sentinel of its process, which it runs only after reading all that the
process wrote. `process-status' says `exit' earlier: as soon as the process
has ended, with what it wrote last possibly still unread.")
(defconst ovt-link-close-wait 3.0
  "Seconds ovdebug waits after \"disconnect\" for a link that a kill closes.")

;; What dap-mode shows is recorded where it shows it: an evaluation's
;; result in its overlay, a terminal's start in its terminal function.
(advice-add 'dap-overlays--display-interactive-eval-result :before
            (lambda (value &rest _) (push value ovt-evaluated)))
(advice-add 'dap--start-process :before (lambda (&rest _) (cl-incf ovt-terminals)))
(advice-add 'dap--make-terminal-buffer :filter-return
            (lambda (buffer) (setq ovt-terminal buffer)))
;; The "terminated" events themselves: dap-mode also marks a session
;; terminated when its adapter's process ends without one.
(advice-add 'dap--on-event :before
            (lambda (session event)
              (when (equal (gethash "event" event) "terminated")
                (push (cons session 'terminated) ovt-ends)
                (cl-incf ovt-terminated))))
;; On "terminated" dap-mode deletes the adapter's process at once, before
;; it can end by itself; here its input is closed instead, and it is left
;; to end.
(advice-add 'delete-process :around
            (lambda (delete &optional process)
              (if (and process (eq process ovt-adapter))
                  (progn (push 'adapter-input-closed ovt-log)
                         (process-send-eof process))
                (funcall delete process))))

(defun ovt-frame-line (session)
  (when-let ((frame (dap--debug-session-active-frame session)))
    (gethash "line" frame)))

(defun ovt-stack (session)
  "The names and lines of the stack dap-mode holds for the stopped thread."
  (mapcar (lambda (frame) (list (gethash "name" frame) (gethash "line" frame)))
          (gethash (dap--debug-session-thread-id session)
                   (dap--debug-session-thread-stack-frames session))))

(defun ovt-debug (buffer how)
  "One session on BUFFER's file; HOW names it in the messages."
  (with-current-buffer buffer
    (setq ovt-evaluated nil)
    (let ((terminals ovt-terminals))
      (dap-debug (copy-tree (cdr (assoc ovt-template dap-debug-template-configurations))))
      (let ((session (dap--cur-session)))
        (ovt-check session (format "%s: no session" how) nil)
        (setq ovt-adapter (dap--debug-session-proc session))
        ;; The stop at the breakpoint, the buffer at its line.
        (ovt-wait (format "%s: no stop at line 9" how)
                  (lambda () (eql (ovt-frame-line session) 9))
                  (lambda () (list (dap--debug-session-state session) (ovt-stack session))))
        (ovt-check (equal (ovt-stack session) '(("main" 9))) (format "%s: the stack" how)
                   (ovt-stack session))
        (ovt-check (equal (line-number-at-pos) 9) (format "%s: the buffer's line" how)
                   (line-number-at-pos))
        (ovt-check (= ovt-terminals (if (equal how "runInTerminal") (1+ terminals) terminals))
                   (format "%s: terminals started" how) ovt-terminals)
        ;; An evaluate in the frame of the stop.
        (dap-eval "cart")
        (ovt-wait (format "%s: no result of evaluating cart" how) (lambda () ovt-evaluated)
                  (lambda () ovt-evaluated))
        (ovt-check (equal (car ovt-evaluated) "Map (size=1)") (format "%s: the value of cart" how)
                   ovt-evaluated)
        ;; A step over the call, and the value it gave.
        (dap-next session)
        (ovt-wait (format "%s: no stop at line 10 after the step" how)
                  (lambda () (eql (ovt-frame-line session) 10))
                  (lambda () (ovt-stack session)))
        (dap-eval "sum")
        (ovt-wait (format "%s: no result of evaluating sum" how)
                  (lambda () (equal (car ovt-evaluated) "12"))
                  (lambda () ovt-evaluated))
        ;; Continue to the end: the script's output, then "terminated".
        (let ((terminated ovt-terminated))
          (dap-continue session (dap--debug-session-thread-id session))
          (ovt-wait (format "%s: no \"terminated\" event" how)
                    (lambda () (> ovt-terminated terminated))
                    (lambda () (dap--debug-session-state session))))
        ;; The interpreter writes into the terminal that started it; the
        ;; adapter forwards what its own child writes as "output" events.
        (let* ((buffer (if (equal how "runInTerminal")
                           ovt-terminal
                         (dap--debug-session-output-buffer session)))
               (output (lambda () (with-current-buffer buffer (buffer-string)))))
          (ovt-wait (format "%s: the script's output" how)
                    (lambda () (string-match-p "to pay: 22" (funcall output)))
                    output))
        ;; How the interpreter ended, in the session's output before
        ;; "terminated": the exit status of the adapter's own child; of one
        ;; in a terminal, the adapter knows only that its link closed.
        (let ((end (if (equal how "runInTerminal")
                       "ovdebug: the link to the interpreter closed\n"
                     "ovdebug: the interpreter ended with exit status 0\n"))
              (output (with-current-buffer (dap--debug-session-output-buffer session)
                        (buffer-string))))
          (ovt-check (string-search end output) (format "%s: how the interpreter ended" how) output))
        ;; The adapter ends by itself with status 0.
        (let ((process (dap--debug-session-proc session)))
          (ovt-wait (format "%s: ovdebug did not exit" how)
                    (lambda () (memq (process-status process) '(exit signal)))
                    (lambda () (process-status process)))
          (ovt-check (and (eq (process-status process) 'exit) (eql (process-exit-status process) 0))
                     (format "%s: ovdebug's exit status" how)
                     (list (process-status process) (process-exit-status process))))
        (push (list how 'passed) ovt-log)))))

(defun ovt-session-ends (session)
  "What SESSION's adapter did at its end, in the order Emacs saw it."
  (mapcar #'cdr (reverse (cl-remove-if-not (lambda (end) (eq (car end) session)) ovt-ends))))

(defun ovt-disconnect (buffer)
  "A session on BUFFER's file in a terminal, ended with `dap-disconnect' at the stop."
  (with-current-buffer buffer
    (let ((terminals ovt-terminals))
      (dap-debug (copy-tree (cdr (assoc ovt-template dap-debug-template-configurations))))
      (let ((session (dap--cur-session)))
        (ovt-check session "disconnect: no session" nil)
        (setq ovt-adapter (dap--debug-session-proc session))
        (add-function :before (process-sentinel ovt-adapter)
                      (lambda (&rest _) (push (cons session 'exited) ovt-ends)))
        (ovt-wait "disconnect: no stop at line 9"
                  (lambda () (eql (ovt-frame-line session) 9))
                  (lambda () (dap--debug-session-state session)))
        (ovt-check (= ovt-terminals (1+ terminals)) "disconnect: terminals started" ovt-terminals)
        (dap-disconnect session)
        ;; The adapter ends without waiting out its wait for the link's
        ;; close, and says "terminated" before it goes: once Emacs has read
        ;; all it wrote, its one "terminated" event came before its end.
        (let ((process ovt-adapter)
              (ovt-deadline (- ovt-link-close-wait 0.5)))
          (ovt-wait "disconnect: ovdebug did not exit at once"
                    (lambda () (memq 'exited (ovt-session-ends session)))
                    (lambda () (list (process-status process) (ovt-session-ends session))))
          (ovt-check (and (eq (process-status process) 'exit) (eql (process-exit-status process) 0))
                     "disconnect: ovdebug's exit status"
                     (list (process-status process) (process-exit-status process))))
        (ovt-check (equal (ovt-session-ends session) '(terminated exited))
                   "disconnect: one \"terminated\" event before ovdebug's exit"
                   (ovt-session-ends session))
        (push '("disconnect in a terminal" passed) ovt-log)))))

(defun ovt-refused-terminal (buffer)
  "A session on BUFFER's file whose terminal dap-mode refuses to start.
dap-mode answers \"runInTerminal\" with its error for a terminal kind it does
not know; the adapter waits for the interpreter as ever, then names the
refusal and dap-mode's message after the cause, in the session's output."
  (let ((refuse (lambda (args)
                  (puthash "kind" "none" (gethash "arguments" (nth 1 args)))
                  args))
        (ovt-deadline (+ ovt-deadline 6)))
    (advice-add 'dap--start-process :filter-args refuse)
    (unwind-protect
        (with-current-buffer buffer
          (let ((terminated ovt-terminated))
            (dap-debug (copy-tree (cdr (assoc ovt-template dap-debug-template-configurations))))
            (let* ((session (dap--cur-session))
                   (output (lambda ()
                             (with-current-buffer (dap--debug-session-output-buffer session)
                               (buffer-string)))))
              (ovt-check session "refused terminal: no session" nil)
              (setq ovt-adapter (dap--debug-session-proc session))
              (ovt-wait "refused terminal: no \"terminated\" event"
                        (lambda () (> ovt-terminated terminated))
                        (lambda () (dap--debug-session-state session)))
              (ovt-check (string-match-p
                          (concat "launch\\.json: Missing property \"debugport\"\\. (no connection "
                                  "to 127\\.0\\.0\\.1:[0-9]+ within 5 s[^;]*; the editor refused to "
                                  "run the interpreter in its terminal: unknown terminal kind none)")
                          (funcall output))
                         "refused terminal: the failure in the output" (funcall output))
              (push '("refused terminal" passed) ovt-log))))
      (advice-remove 'dap--start-process refuse))))

(defun ovt-session (config script)
  (load config nil t)
  (let ((buffer (find-file script)))
    ;; The breakpoint, set from the buffer.
    (goto-char (point-min))
    (forward-line 8)
    (dap-breakpoint-toggle)
    (ovt-check (equal (mapcar (lambda (b) (with-current-buffer buffer
                                            (line-number-at-pos (dap-breakpoint-get-point b))))
                              (gethash script (dap--get-breakpoints)))
                      '(9))
               "the breakpoint in the buffer" (dap--get-breakpoints))
    ;; dap-mode offers the editor's terminal.
    (ovt-debug buffer "runInTerminal")
    (ovt-disconnect buffer)
    (ovt-refused-terminal buffer)
    ;; A client that does not: the adapter starts the interpreter itself.
    (advice-add 'dap--initialize-message :filter-return
                (lambda (message)
                  (plist-put (plist-get message :arguments) :supportsRunInTerminalRequest
                             :json-false)
                  message))
    (ovt-debug buffer "direct launch")
    (princ "emacs dap: all checks passed\n")
    (kill-emacs 0)))

(let ((args command-line-args-left))
  (setq command-line-args-left nil)
  (condition-case err
      (apply #'ovt-session args)
    (error (ovt-fail (format "error: %S" err) nil))))
