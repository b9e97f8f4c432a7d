;;; editor-checks.el --- the checks and waits of the Emacs sessions  -*- lexical-binding: t -*-
;; A failed check prints what was expected, what was received and the
;; session's log, and ends Emacs with status 1; every wait has a deadline.

(defvar ovt-name "emacs" "What the session's reports begin with.")
(defvar ovt-deadline 10 "Seconds any one wait may take.")
(defvar ovt-log nil "What the session saw, newest first, printed with a failure.")

(defun ovt-fail (what received)
  (princ (format "%s: %s\nreceived: %S\n%s" ovt-name what received
                 (if ovt-log (format "log: %S\n" (reverse ovt-log)) ""))
         #'external-debugging-output)
  (kill-emacs 1))

(defun ovt-check (ok what received)
  (unless ok (ovt-fail what received)))

(defun ovt-wait (what pred received)
  "Waits for PRED to hold, at most `ovt-deadline' seconds."
  (let ((end (+ (float-time) ovt-deadline)))
    (while (and (not (funcall pred)) (< (float-time) end))
      (accept-process-output nil 0.02))
    (ovt-check (funcall pred) what (funcall received))))
